// Several runs of cvrp-solve, numbered first to last, J at a time on
// threads of their own.  Each run owns its generator, arrays, console and
// files, in a folder of its own below the output folder; only the instance
// in memory is shared, read only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solve/runs/progress_display.h"
#include "solve/runs/run_request.h"
#include "solve/runs/scheduler.h"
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

// The folder of run `run` below `out_folder`: "run-006", "out/run-012".
std::string run_folder(const std::string& out_folder, int32_t run);

// Before any run: makes the output folder, removes an earlier command's
// run folders from it (remove_earlier_run_folders) and its single run's
// files, and empties its resultados.dat.  Each run's own folder is made as
// the run starts.  Throws a run_failure naming the path and the reason.
void prepare_run_folders(const std::string& out_folder, const run_range& runs);

struct runs_outcome {
  std::vector<solve_run_result> results;  // in run order, the first runs
  std::optional<std::string> failure;     // the message, "cvrp-solve: run N failed" last
};

// Performs the runs, `jobs` at a time (solve/runs/scheduler.h), and returns
// their results in run order: every run's, or after an interrupt or a
// failure those of the first runs that ended with a best solution (the
// running ones end early, their files written; no other run starts).  Each
// run's line goes to its folder's resultados.dat and, in run order, to the
// output folder's: once the run and every run before it are done, before
// its thread takes another run.  `progress` (nullptr: none) has one entry
// per run.
runs_outcome perform_solve_runs(const solve_instance& instance, const runs_request& request,
                                runs_progress* progress);

}  // namespace cvrp::solve
