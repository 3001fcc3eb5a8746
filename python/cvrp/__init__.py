"""Simulated annealing and tabu search for the capacitated vehicle routing problem.

The solver of cvrp-solve, called in process: read() or Instance() make an
instance, solve() runs the search on it (solve_many() several seeds at a
time) and returns a Result.  See help(cvrp.solve).
"""

from cvrp import _cvrp
from cvrp._cvrp import Instance, Result, read, solve, solve_many

__all__ = ["Instance", "Result", "read", "solve", "solve_many", "last_result"]


def __getattr__(name):
    # The best so far of the latest solve that an exception ended, kept by
    # the compiled part.
    if name == "last_result":
        return _cvrp.last_result
    raise AttributeError(f"module 'cvrp' has no attribute {name!r}")
