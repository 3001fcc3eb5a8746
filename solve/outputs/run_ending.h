// How cvrp-solve's run (or runs) ended, said on standard error once every
// file is written, and the exit status that follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "solve/runs/run_request.h"
#include "solve/setup/options.h"

namespace cvrp::solve {

// The exit statuses beyond 0 (and 2, a usage error: cli/solve_cli.h).
constexpr int failure_status = 1;     // a failure: a file, a picture, standard output
constexpr int infeasible_status = 3;  // the best solution exceeds a capacity or the duration limit
// After an interrupt: 128 + the signal's number.

struct run_ending {
  int interrupt_signal = 0;  // the signal that ended the run(s); 0: none
  bool deadline_reached = false;
  int console_error = 0;       // errno of a failed write to standard output; 0: none
  int32_t excess = 0;          // the best solution's load above capacity
  double duration_excess = 0;  // its routes' durations above the limit, summed
  int32_t routes = 0;          // routes in its vector
  // Routes in which the instance's demands are known to fit (first-fit
  // decreasing), for the advice after an infeasible solution; 0: unknown.
  int32_t routes_that_fit = 0;
  bool pictures_failed = false;
  // The failure of a file of the run(s), said first: one line or more,
  // "cvrp-solve: run N failed" last with --runs; "": none.
  std::string failure;
  bool no_run = false;  // no run ended with a solution: nothing of one is written
};

// What the --sol file held before the run when it is the file of --initial:
// the start's load above capacity, its routes' durations above the limit
// and its length.
struct start_in_sol_file {
  int32_t excess = 0;
  double length = 0;
  double duration_excess = 0;
};

// Writes the best solution to --sol when it is feasible or --sol-infeasible
// asks for it; otherwise removes an earlier run's file there (so that none
// is taken for this run's) and writes nothing; feasible: within every
// capacity and the duration limit.  A --sol file that holds the run's start
// is never removed, and keeps the start when the answer is worse (more
// overload; or as much and more duration above the limit; or as much of
// both and longer); said on standard error.  A
// failure is added to ending.failure, after every other output is written.
void write_best_solution(const solve_options& options, const solve_run_result& best,
                         bool integral_distances, run_ending& ending,
                         const std::optional<start_in_sol_file>& start = std::nullopt);

// For the advice after an infeasible answer: the routes in which the
// demands fit (first-fit decreasing) when it is overloaded, and those of a
// plan within the duration limit when its routes run long; 0: unknown.
int32_t routes_that_fit(const solve_instance& instance, const solve_run_result& answer);

// The ending of a command that an interrupt ended before any run.
run_ending interrupted_ending();

// Adds a failure's message to ending.failure, on a line of its own.
void add_failure(run_ending& ending, const std::string& message);

// Says on standard error what the user must know (a file that failed;
// standard output failed;
// an infeasible best solution, with its overload or its duration above the
// limit and the remedy; the
// deadline; the interrupt) and returns the exit status: 128 + the signal
// after an interrupt, else 1 after a failure, else 3 for an infeasible
// best solution, else 0.
int report_ending(const solve_options& options, const run_ending& ending);

}  // namespace cvrp::solve
