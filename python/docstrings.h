// The module's docstrings, for help() and editors; the signatures come from
// the bindings.
#pragma once

namespace cvrp::python::docs {

inline constexpr const char* module =
    "Simulated annealing and tabu search for the capacitated vehicle routing problem.\n\n"
    "The solver of cvrp-solve, called in process: read() or Instance() make an instance,\n"
    "solve() runs the search on it (solve_many() several seeds at a time) and returns a\n"
    "Result.  A run gives the same routes, distance and objective as cvrp-solve with the\n"
    "same settings.  The search runs on a thread of its own with the GIL released; Ctrl-C\n"
    "ends it within a fraction of a second and raises KeyboardInterrupt, whose `result`\n"
    "(`results` for solve_many) and cvrp.last_result hold the best so far.";

inline constexpr const char* instance =
    "An instance: a depot (node 0), customers 1..n with integer demands, trucks of one\n"
    "capacity, and the distances between every two nodes.";

inline constexpr const char* instance_init =
    "Instance(demands, capacity, coordinates=None, distances=None, depot=0, round='nearest',\n"
    "         name='instance', duration_limit=None, service_time=0.0)\n\n"
    "From lists or NumPy arrays.  demands: one integer per node, the depot's included (not\n"
    "used).  Either distances, a square matrix [from][to] (rounded once to single precision),\n"
    "or coordinates, one (x, y) per node, whose Euclidean distances are VRPLIB's EUC_2D:\n"
    "round='nearest' to the nearest integer, 'none' unrounded; both: the matrix, the\n"
    "coordinates for drawing.  depot: the depot's index in the arrays; the other nodes\n"
    "become customers 1..n in their order.  The checks are the VRPLIB reader's, and demands\n"
    "of the customers that total 0 are refused as cvrp-solve refuses such a file; a refusal\n"
    "raises ValueError with its message.  duration_limit and service_time: as a file's\n"
    "DISTANCE and SERVICE_TIME, a route's legs and the service at each of its customers at\n"
    "most duration_limit (None: no limit), which only method ils takes.";

inline constexpr const char* read =
    "read(path, round='nearest', capacity=None, customers=None) -> Instance\n\n"
    "Reads any instance that cvrp-solve reads: a VRPLIB .vrp file, or a folder holding\n"
    "distancia.dat and demanda.dat (capacity= required there, customers= as --n).\n"
    "round: computed distances to the nearest integer ('nearest', VRPLIB's) or unrounded\n"
    "('none').  A missing file raises FileNotFoundError, any other refusal ValueError, with\n"
    "cvrp-solve's message (file, line, problem).";

inline constexpr const char* result =
    "The result of one run: its best routes, their distance and objective, the work done,\n"
    "the new bests over time and the settings used.";

inline constexpr const char* write_sol =
    "Writes the best solution to `path` in the CVRPLIB .sol format, as cvrp-solve --sol does.";

inline constexpr const char* solve =
    "solve(instance, *, time=None, seed=None, run=None, method=None, vehicles=None,\n"
    "      penalty=None, initial=None, deadline=None, max_cycles=None, max_restarts=None,\n"
    "      max_iterations=None, annealing_share=None, classic=False, progress=None,\n"
    "      out=None) -> Result\n\n"
    "One run, as `cvrp-solve -q` with the options of the same names performs it; None keeps\n"
    "cvrp-solve's default.  time: the budget in seconds (default 6 x n; held in single\n"
    "precision).  seed, or run (seed 1000 x run; default run 6).  method: a name that\n"
    "cvrp-solve's --method takes (default: its default).  vehicles: a number or 'min'.\n"
    "penalty: a number or 'auto'.  initial: a .sol file to start from.  deadline: seconds,\n"
    "or 'none'.  max_cycles, max_restarts, max_iterations (of ils): budgets of counts, the\n"
    "same run on any machine.  classic: the built-in program's choices.  progress: called\n"
    "as progress(seconds, objective) from the calling thread with each new best as the run\n"
    "publishes it (an exception it raises ends the run and is raised with the best so far).\n"
    "out: the folder of resultados.dat, fo_SA.out, fo_BT.out and solucao.dat; None: a\n"
    "private temporary folder, removed afterwards.  A refused setting raises ValueError\n"
    "with cvrp-solve's message.\n\n"
    "An integer may be anything with __index__ (a NumPy integer), a number anything real\n"
    "(a NumPy float, a Fraction); bool is neither.  A wrong type raises TypeError and a\n"
    "number out of range ValueError, each naming the argument.  A missing initial file\n"
    "raises FileNotFoundError, an out that names a file NotADirectoryError, any other\n"
    "failure to make out ready OSError.";

inline constexpr const char* solve_many =
    "solve_many(instance, runs=range(1, 11), jobs=4, *, ...) -> list[Result]\n\n"
    "The runs of consecutive run numbers `runs` (seeds 1000 x each), `jobs` at a time on\n"
    "threads of their own, as cvrp-solve --runs --jobs performs them: the same results as\n"
    "the runs one by one, in run order.  The other arguments are solve()'s; progress gets\n"
    "the best of all runs so far.  out: each run's files in out/run-NNN.";

}  // namespace cvrp::python::docs
