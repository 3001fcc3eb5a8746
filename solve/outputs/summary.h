// What cvrp-solve reports at the end of a quiet run or of several runs, and
// the best solution in the CVRPLIB .sol format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "solve/outputs/peak_memory.h"
#include "solve/runs/many_runs.h"
#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// The summary, one "key: value" line each: instance, customers, capacity,
// the route duration (only for an instance with a duration limit or a
// service time), K, method, seed, budgets, rounding rule (the routes of
// --vehicles and the file of --initial when given), best objective (the
// single-precision sum of the searches, labelled so) and distance
// (result.length, summed in double), whether it is feasible (within every
// capacity and the duration limit, or how far it is above them), trucks
// used of the minimum, moves and iterations done, seconds,
// the time to best (tuned runs) and to the first feasible solution ("none"
// when unknown), the gap of the distance to `best_known` in percent when it
// is given, and last the process's peak resident memory `peak_bytes` in MB
// (10^6 bytes; "unknown" when none), by default read as the summary is made.
std::string solve_summary(const solve_instance& instance, const solve_run_request& request,
                          const solve_run_result& result, std::optional<double> best_known,
                          std::optional<int64_t> peak_bytes = peak_resident_bytes());

// Of the best objectives (fomin) of several runs: the indices of the best
// (lowest; the earliest of equals) and of the worst (highest), the mean, and
// the sample standard deviation (n - 1 in the divisor; 0 for one run).
struct objective_statistics {
  size_t best = 0;
  size_t worst = 0;
  double mean = 0;
  double deviation = 0;
};
objective_statistics statistics_of(const std::vector<solve_run_result>& results);

// The seconds to the first feasible solution averaged over the `runs` of
// `results` that know theirs (0: none does, and `seconds` is 0).
struct first_feasible_mean {
  double seconds = 0;
  int32_t runs = 0;
};
first_feasible_mean first_feasible_of(const std::vector<solve_run_result>& results);

// The summary of several runs: the settings they share, a table of the
// runs (run, seed, best objective, distance, trucks used, seconds), the
// best, mean and worst objective and their standard deviation, the mean
// times to best (tuned runs) and to the first feasible solution, the gaps
// of the best, mean and worst objective to `best_known` in percent when it
// is given, and last the peak resident memory of the whole process, as
// solve_summary gives it.  The objectives are the searches' single-precision
// sums; the distances and the gaps take each run's length summed in double
// (plus its whole-number penalty).  `results` are those of request.runs, in
// run order.
std::string runs_summary(const solve_instance& instance, const runs_request& request,
                         const std::vector<solve_run_result>& results,
                         std::optional<double> best_known,
                         std::optional<int64_t> peak_bytes = peak_resident_bytes());

}  // namespace cvrp::solve
