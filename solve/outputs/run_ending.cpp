#include "solve/outputs/run_ending.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/fatal.h"
#include "data/interrupt.h"
#include "solve/formats/sol_file.h"
#include "solve/formats/text_file.h"
#include "solve/runs/output_folders.h"

namespace cvrp::solve {

run_ending interrupted_ending() {
  run_ending ending;
  ending.interrupt_signal = interrupt_signal();
  ending.no_run = true;
  return ending;
}

void add_failure(run_ending& ending, const std::string& message) {
  if (!ending.failure.empty() && ending.failure.back() != '\n') ending.failure += '\n';
  ending.failure += message;
}

void write_best_solution(const solve_options& options, const solve_run_result& best,
                         bool integral_distances, run_ending& ending,
                         const std::optional<start_in_sol_file>& start) {
  if (options.sol_file.empty()) return;
  try {
    const bool writable = best.excess == 0 || options.sol_infeasible;
    if (start && (!writable || best.excess > start->excess ||
                  (best.excess == start->excess && best.length > start->length))) {
      std::fprintf(
          stderr, "cvrp-solve: %s: kept as it was: %s\n", options.sol_file.c_str(),
          writable ? "the run's answer is worse than this start" : "it is the run's start");
      return;
    }
    if (writable) {
      write_text_file(options.sol_file,
                      solution_text(best.outcome.best, best.length, integral_distances));
      return;
    }
    if (remove_earlier_file(options.sol_file))
      std::fprintf(stderr, "cvrp-solve: %s: an earlier run's file, removed\n",
                   options.sol_file.c_str());
  } catch (const run_failure& e) {
    add_failure(ending, e.what());
  }
}

int report_ending(const solve_options& options, const run_ending& e) {
  int status = e.pictures_failed ? failure_status : 0;
  if (!e.failure.empty()) {
    std::fputs(e.failure.c_str(), stderr);
    if (e.failure.back() != '\n') std::fputc('\n', stderr);
    status = failure_status;
  }
  if (e.console_error != 0) {
    std::fprintf(
        stderr, "cvrp-solve: standard output: %s: its files are written, its lines are not whole\n",
        std::strerror(e.console_error));
    status = failure_status;
  }
  if (e.excess > 0) {
    const std::string unwritten =
        options.sol_file.empty() || options.sol_infeasible
            ? ""
            : ", no " + options.sol_file + " written (--sol-infeasible writes it)";
    // A count of routes that can hold the demands: one more than the run
    // had may still be too few (24 customers of 6 to 9 units each in trucks
    // of 10 need 24 trucks, however few the total of 180 asks for).
    const int32_t advised = std::max(e.routes + 1, e.routes_that_fit);
    // A search that its deadline cut short may not have had the time to
    // empty the overload: more routes are no remedy then.
    if (e.deadline_reached)
      std::fprintf(stderr,
                   "cvrp-solve: the best solution is infeasible: %d units above capacity in %d "
                   "routes%s; the deadline ended the search before its budget: a later "
                   "--deadline may help, or more routes: --vehicles %d\n",
                   e.excess, e.routes, unwritten.c_str(), advised);
    else
      std::fprintf(stderr,
                   "cvrp-solve: the best solution is infeasible: %d units above capacity in %d "
                   "routes%s; more routes may help: --vehicles %d\n",
                   e.excess, e.routes, unwritten.c_str(), advised);
    if (status == 0) status = infeasible_status;
  }
  if (e.deadline_reached && e.excess == 0)
    std::fprintf(stderr, "cvrp-solve: the deadline ended the search before its budget\n");
  if (e.interrupt_signal != 0) {
    char name[24];
    if (e.no_run)
      std::fprintf(stderr, "cvrp-solve: interrupted by %s before any run: nothing is written\n",
                   signal_name(e.interrupt_signal, name));
    else
      std::fprintf(stderr, "cvrp-solve: interrupted by %s: the best solution so far is written\n",
                   signal_name(e.interrupt_signal, name));
    status = 128 + e.interrupt_signal;
  }
  return status;
}

}  // namespace cvrp::solve
