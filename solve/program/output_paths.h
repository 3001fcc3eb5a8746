// cvrp-solve's output paths, checked before anything is written, and the
// files of an earlier run cleared so that a folder never mixes two runs.
#pragma once

#include <string>

#include "solve/setup/options.h"

namespace cvrp::solve {

// Checks, before any output file is touched, that the output folder (made
// by the caller first: --sol or --svg may name a file in it) can be written, that --sol names no
// folder and that the folders of --sol and --svg can be written.  Throws a run_failure naming the
// path and the reason. Also refuses an output (--sol, --table, --json) that is one of the inputs
// (the instance or instances, their .dat files, --initial), but for --sol naming the file of
// --initial: a warm start that updates its own file.
void check_output_paths(const solve_options& options);

// The refusal of check_output_paths for an output that is an input.
void check_no_input_is_written(const solve_options& options);

// Whether --sol names the file of --initial (the same file, by any path).
bool sol_file_is_start(const solve_options& options);

// While it lives, holds an exclusive lock on the file .cvrp-solve.lock in
// the output folder ("": the working directory), so that two commands never
// write in one folder; the system releases it when the process ends.
// Throws a run_failure when another process holds it, or it cannot be had.
class output_lock {
 public:
  explicit output_lock(const std::string& out_folder);
  ~output_lock();
  output_lock(const output_lock&) = delete;
  output_lock& operator=(const output_lock&) = delete;

 private:
  int fd_ = -1;
};

// The name of the lock file in the output folder.
constexpr const char* lock_file = ".cvrp-solve.lock";

}  // namespace cvrp::solve
