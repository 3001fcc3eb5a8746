// Several runs of cvrp-solve, numbered first to last, J at a time on
// threads of their own.  Each run owns its generator, arrays, console and
// files, in a folder of its own below the output folder; only the instance
// in memory is shared, read only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/runs/progress_display.h"
#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

struct runs_request {
  solve_run_request base;  // what every run shares; run, seed, folder and progress are set per run
  run_range runs;
  int32_t jobs = 1;  // runs at a time, at least 1
  std::string
      out_folder;  // the folder of the run folders and of resultados.dat; "": the working directory
  bool quiet = false;  // no console at all; otherwise each run's in console.txt of its folder
};

// The name of a run's own file in its folder: its console lines.
constexpr const char* console_file = "console.txt";

// The folder of run `run` below `out_folder`: "run-006", "out/run-012".
std::string run_folder(const std::string& out_folder, int32_t run);

// Before any run: makes the output folder and every run's folder, removes
// an earlier run's files from each (remove_earlier_outputs) and empties
// resultados.dat in each.  Throws like make_output_folder.
void prepare_run_folders(const runs_request& request);

// Performs the runs, `jobs` at a time, and returns their results in run
// order: every run's, or after an interrupt those of the runs that had
// started (they end early, their files written; no other run starts).  Each run's line goes to its
// folder's resultados.dat and, in run order, to the output folder's: once the run and every run
// before it are done, before its thread takes another run.  `progress` (nullptr: none) has one
// entry per run.  When a run fails, the runs still going are asked to stop (they end as at the end
// of their budget, their files written), no other run starts, and a run_failure is thrown with the
// run's message and "cvrp-solve: run N failed"; every line and file already written stays.
std::vector<solve_run_result> perform_solve_runs(const solve_instance& instance,
                                                 const runs_request& request,
                                                 runs_progress* progress);

}  // namespace cvrp::solve
