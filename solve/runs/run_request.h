// One configured run of cvrp-solve: the settings, the seed, the budgets and
// the folder of its output files, performed on an instance in memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/run_context.h"
#include "driver/run.h"
#include "solve/search/route_method.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

struct solve_run_request {
  run_settings settings;
  int32_t run = 6;  // resultados.dat's first field; the seed unless `seed` is given
  std::optional<uint32_t> seed;
  int64_t max_cycles = 0;  // 0: no such budget
  int64_t max_restarts = 0;
  std::string
      folder;  // of resultados.dat, fo_SA.out, fo_BT.out, solucao.dat; "": working directory
  bool quiet = false;                            // the console silenced
  std::FILE* console = stdout;                   // the run's console lines unless quiet
  search_progress* progress = nullptr;           // published for a display; nullptr: none
  const std::atomic<bool>* stop = nullptr;       // set to end the searches early; nullptr: never
  const std::atomic<bool>* interrupt = nullptr;  // the process's interrupt flag; nullptr: none
  int64_t deadline_ms = -1;  // the run's hard end, ms from its start; negative: none
  // ils: the milliseconds of set-up before the run (the instance read, the
  // neighbour lists made), which its budget and deadline count too.
  int32_t setup_ms = 0;
  std::optional<int32_t> routes;  // routes in the vector; none: the built-in program's K
  // The fewest trucks that the demands need (solve/setup/truck_counts.h),
  // reported as the run's minimum; 0: the built-in program's K.
  int32_t fewest_trucks = 0;
  std::vector<int32_t> initial;  // the starting route vector; empty: the random placement
  std::string initial_name;      // the .sol file `initial` came from
  // The choices made for real instances (not --classic): the summary says
  // them and gives the time to best.  Their values are in `settings` and
  // `routes`; the words say where they came from.
  bool tuned = false;
  // The diversification of the tabu search (solve/choices/diversified_search.h):
  // after diversify_after restarts in a row without a new best, the best
  // solution is perturbed by perturbation_swaps random swaps.  0: never,
  // the built-in search.
  int32_t diversify_after = 0;
  int32_t perturbation_swaps = 0;
  std::string vehicles_words;
  std::string penalty_words;
  // The route search of method ils: its neighbourhoods, iteration budget
  // and start (unused by the other methods).
  route_method search;
};

// The counts of the work a run did.
struct work_done {
  int64_t moves = 0;       // annealing moves tried; ils: moves its local search priced
  int64_t cycles = 0;      // cooling cycles
  int64_t iterations = 0;  // tabu search iterations; ils: iterations of ruin and recreate
  int64_t restarts = 0;
  int64_t descents = 0;  // ils: local searches run to a local optimum
};

struct solve_run_result {
  run_outcome outcome;
  work_done work;
  int32_t excess = 0;          // the best vector's load above capacity, 0 when feasible
  double duration_excess = 0;  // its routes' durations above the limit (routes_duration_excess)
  double length = 0;           // the best vector's route_length, in double
  double first_feasible_seconds = -1;  // run clock at the first feasible solution; < 0: unknown
  bool deadline_reached = false;       // the deadline ended the run
  bool interrupted = false;            // an interrupt ended the run
  int console_error = 0;  // errno of the console's failed write (the run then ended); 0: none
  // The first output file of the run that could not be opened or written,
  // "<path>: cannot be ...: <reason>": the run then ended early, every
  // other file written that could be; "": none.
  std::string file_failure;
};

// Within the capacity and the route-duration limit.
inline bool is_feasible(const solve_run_result& r) {
  return r.excess == 0 && r.duration_excess == 0;
}

// A run's objective with its distance summed in double: the length, and
// the penalties of its load above capacity (a whole number, exact) and of
// its duration above the limit, as the run's own objective counts them.
inline double exact_objective(const solve_run_result& r, int32_t penalty_weight) {
  return r.length + (static_cast<double>(r.excess) + r.duration_excess) * penalty_weight;
}

// The request built from the command line's options and the instance.  It
// checks the instance (solve/setup/instance_checks.h), makes the choices of a
// tuned run (solve/choices/tuned_choices.h) and reads the starting solution; throws
// a run_failure when the instance is refused, the routes are below K or the
// file of --initial is refused.
solve_run_request request_from(const solve_options& options, const solve_instance& instance);

// Performs the run on this thread with a context of its own (the
// request's console, folder, budgets, progress and stop flag) and appends
// its line to the folder's resultados.dat, which the caller has emptied.
// An output file that fails ends the run early and is returned in
// file_failure, the best solution kept; any other failure is thrown as a
// run_failure.  What was written stays.
solve_run_result perform_solve_run(const solve_instance& instance,
                                   const solve_run_request& request);

}  // namespace cvrp::solve
