#include "solve/outputs/run_ending.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/fatal.h"
#include "data/interrupt.h"
#include "solve/formats/sol_file.h"
#include "solve/formats/text_file.h"
#include "solve/outputs/limit_words.h"
#include "solve/runs/output_folders.h"
#include "solve/setup/duration_bound.h"
#include "solve/setup/truck_counts.h"

namespace cvrp::solve {

int32_t routes_that_fit(const solve_instance& instance, const solve_run_result& answer) {
  const int32_t by_load =
      answer.excess > 0 ? first_fit_decreasing_trucks(instance.demand, instance.capacity) : 0;
  const int32_t by_duration = answer.duration_excess > 0 ? routes_for_duration(instance).enough : 0;
  return std::max(by_load, by_duration);
}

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
    const bool writable = is_feasible(best) || options.sol_infeasible;
    // Worse: the overload first, then the duration above the limit, then the length.
    const auto worse = [&](const start_in_sol_file& s) {
      if (best.excess != s.excess) return best.excess > s.excess;
      if (best.duration_excess != s.duration_excess)
        return best.duration_excess > s.duration_excess;
      return best.length > s.length;
    };
    if (start && (!writable || worse(*start))) {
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
  const bool infeasible = e.excess > 0 || e.duration_excess > 0;
  if (infeasible) {
    const std::string unwritten =
        options.sol_file.empty() || options.sol_infeasible
            ? ""
            : ", no " + options.sol_file + " written (--sol-infeasible writes it)";
    // A count of routes that can hold the demands: one more than the run
    // had may still be too few (24 customers of 6 to 9 units each in trucks
    // of 10 need 24 trucks, however few the total of 180 asks for).  Routes
    // too long are shortened by more routes too, each with fewer customers.
    const int32_t advised = std::max(e.routes + 1, e.routes_that_fit);
    const std::string fault = infeasibility_words(e.excess, e.duration_excess) + " in " +
                              std::to_string(e.routes) + (e.routes == 1 ? " route" : " routes");
    const char* remedy =
        e.excess > 0 ? "more routes may help" : "more routes, each shorter, may help";
    // A search that its deadline cut short may not have had the time to
    // empty the overload: more routes are no remedy then.
    if (e.deadline_reached)
      std::fprintf(stderr,
                   "cvrp-solve: the best solution is infeasible: %s%s; the deadline ended the "
                   "search before its budget: a later --deadline may help, or more routes: "
                   "--vehicles %d\n",
                   fault.c_str(), unwritten.c_str(), advised);
    else
      std::fprintf(stderr, "cvrp-solve: the best solution is infeasible: %s%s; %s: --vehicles %d\n",
                   fault.c_str(), unwritten.c_str(), remedy, advised);
    if (status == 0) status = infeasible_status;
  }
  if (e.deadline_reached && !infeasible)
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
