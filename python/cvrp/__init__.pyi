"""Simulated annealing and tabu search for the capacitated vehicle routing problem."""

from os import PathLike
from typing import Any, Callable, Iterable, Literal, Sequence, SupportsFloat, SupportsIndex

_Rounding = Literal["nearest", "none"]
# What the arguments take: an integer is anything with __index__ (NumPy's
# integers too), a number anything real (NumPy's floats too); bool neither.
_Integer = SupportsIndex
_Number = SupportsFloat | SupportsIndex
_Path = str | bytes | PathLike[str] | PathLike[bytes]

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
        duration_limit: float | None = None,
        service_time: float = 0.0,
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
    def duration_limit(self) -> float | None: ...
    @property
    def service_time(self) -> float: ...
    @property
    def demands(self) -> list[int]: ...
    @property
    def coordinates(self) -> list[tuple[float, float]] | None: ...
    @property
    def distances(self) -> list[list[float]]: ...
    @property
    def distance_rule(self) -> str: ...
    def distance(self, from_node: _Integer, to_node: _Integer) -> float: ...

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
    def duration_excess(self) -> float: ...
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
    time: _Number | None = None,
    seed: _Integer | None = None,
    run: _Integer | None = None,
    method: str | None = None,
    vehicles: _Integer | Literal["min"] | None = None,
    penalty: _Integer | Literal["auto"] | None = None,
    initial: _Path | None = None,
    deadline: _Number | Literal["none"] | None = None,
    max_cycles: _Integer | None = None,
    max_restarts: _Integer | None = None,
    max_iterations: _Integer | None = None,
    annealing_share: _Number | None = None,
    classic: bool = False,
    progress: Callable[[float, float], object] | None = None,
    out: _Path | None = None,
) -> Result: ...
def solve_many(
    instance: Instance,
    runs: Iterable[_Integer] = ...,
    jobs: _Integer = 4,
    *,
    time: _Number | None = None,
    method: str | None = None,
    vehicles: _Integer | Literal["min"] | None = None,
    penalty: _Integer | Literal["auto"] | None = None,
    initial: _Path | None = None,
    deadline: _Number | Literal["none"] | None = None,
    max_cycles: _Integer | None = None,
    max_restarts: _Integer | None = None,
    max_iterations: _Integer | None = None,
    annealing_share: _Number | None = None,
    classic: bool = False,
    progress: Callable[[float, float], object] | None = None,
    out: _Path | None = None,
) -> list[Result]: ...
