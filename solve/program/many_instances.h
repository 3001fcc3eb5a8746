// Several instances in one command, the table of a paper: every instance is
// loaded and checked before any file is written, then the instance x run
// tasks share the --jobs threads.  Each instance gets its folder in --out
// (named after its file), with its run folders, resultados.dat in run order
// and best.sol, the best run's solution.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "solve/setup/options.h"

namespace cvrp::solve {

// Standard output gets the table of the instances (instance_table.h),
// --table the same as CSV; returns the exit status as solve_program does
// (solve/outputs/run_ending.h: 3 when an instance's best solution is infeasible,
// 128 + the signal after `interrupt`, which ends the runs that have
// started early and starts no other).  A failure is thrown as a
// run_failure; when a run fails the others still going are asked to stop,
// no other run starts, and what was written stays.
int solve_many_instances(const solve_options& options, const std::atomic<bool>* interrupt);

// The folder of each instance below `out_folder`: the file name without its
// extension, with "-2", "-3" ... added to a name already taken.
std::vector<std::string> instance_folders(const std::vector<std::string>& paths,
                                          const std::string& out_folder);

}  // namespace cvrp::solve
