// cvrp-solve after its command line is read: loads the instance, performs
// the run or the runs and writes what the options ask for.
#pragma once

#include <atomic>

#include "solve/setup/options.h"

namespace cvrp::solve {

// Returns the exit status (solve/outputs/run_ending.h): 0; 1 when a picture of
// --svg could not be made or standard output failed (said on standard
// error, after every other file is written); 3 when the best solution is
// infeasible; 128 + the signal when `interrupt` (the process's flag,
// data/interrupt.h; nullptr: none) ended the run early.  Every other
// failure is thrown as a run_failure; the instance, a starting solution and
// the output paths are checked before any output file is touched, so a bad
// one leaves nothing written.
int solve_program(const solve_options& options, const std::atomic<bool>* interrupt = nullptr);

}  // namespace cvrp::solve
