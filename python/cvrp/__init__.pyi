"""Simulated annealing and tabu search for the capacitated vehicle routing problem."""

from os import PathLike
from typing import Any, Callable, Iterable, Literal, Sequence

_Rounding = Literal["nearest", "none"]

class Instance:
    """An instance: a depot (node 0), customers 1..n, trucks of one capacity, distances."""

    def __init__(
        self,
        demands: Sequence[int],
        capacity: int,
        coordinates: Sequence[Sequence[float]] | None = None,
        distances: Sequence[Sequence[float]] | None = None,
        depot: int = 0,
        round: _Rounding = "nearest",
        name: str = "instance",
    ) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def path(self) -> str: ...
    @property
    def customers(self) -> int: ...
    @property
    def capacity(self) -> int: ...
    @property
    def vehicles(self) -> int | None: ...
    @property
    def demands(self) -> list[int]: ...
    @property
    def coordinates(self) -> list[tuple[float, float]] | None: ...
    @property
    def distances(self) -> list[list[float]]: ...
    @property
    def distance_rule(self) -> str: ...
    def distance(self, from_node: int, to_node: int) -> float: ...

class Result:
    """The result of one run."""

    @property
    def routes(self) -> list[list[int]]: ...
    @property
    def distance(self) -> float: ...
    @property
    def objective(self) -> float: ...
    @property
    def feasible(self) -> bool: ...
    @property
    def excess(self) -> int: ...
    @property
    def trucks(self) -> int: ...
    @property
    def min_trucks(self) -> int: ...
    @property
    def seconds(self) -> float: ...
    @property
    def time_to_best(self) -> float: ...
    @property
    def history(self) -> list[tuple[float, float]]: ...
    @property
    def moves(self) -> int: ...
    @property
    def cycles(self) -> int: ...
    @property
    def iterations(self) -> int: ...
    @property
    def restarts(self) -> int: ...
    @property
    def interrupted(self) -> bool: ...
    @property
    def deadline_reached(self) -> bool: ...
    @property
    def settings(self) -> dict[str, Any]: ...
    @property
    def seed(self) -> int: ...
    def write_sol(self, path: str | PathLike[str]) -> None: ...

last_result: Result | list[Result] | None

def read(
    path: str | PathLike[str],
    round: _Rounding = "nearest",
    capacity: int | None = None,
    customers: int | None = None,
) -> Instance: ...
def solve(
    instance: Instance,
    *,
    time: float | None = None,
    seed: int | None = None,
    run: int | None = None,
    method: str | None = None,
    vehicles: int | Literal["min"] | None = None,
    penalty: int | Literal["auto"] | None = None,
    initial: str | PathLike[str] | None = None,
    deadline: float | Literal["none"] | None = None,
    max_cycles: int | None = None,
    max_restarts: int | None = None,
    max_iterations: int | None = None,
    annealing_share: float | None = None,
    classic: bool = False,
    progress: Callable[[float, float], object] | None = None,
    out: str | PathLike[str] | None = None,
) -> Result: ...
def solve_many(
    instance: Instance,
    runs: Iterable[int] = ...,
    jobs: int = 4,
    *,
    time: float | None = None,
    method: str | None = None,
    vehicles: int | Literal["min"] | None = None,
    penalty: int | Literal["auto"] | None = None,
    initial: str | PathLike[str] | None = None,
    deadline: float | Literal["none"] | None = None,
    max_cycles: int | None = None,
    max_restarts: int | None = None,
    max_iterations: int | None = None,
    annealing_share: float | None = None,
    classic: bool = False,
    progress: Callable[[float, float], object] | None = None,
    out: str | PathLike[str] | None = None,
) -> list[Result]: ...
