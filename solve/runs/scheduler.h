// The one scheduler of cvrp-solve's runs, for many runs of one instance and
// for the instance x run tasks of a table: tasks taken in order, `jobs` at
// a time on threads of their own, each run's folder made as it starts, the
// results kept in task order, and the stops: an interrupt or a failure
// starts no further task and asks the running ones to end early (their
// files written).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "solve/runs/progress_display.h"
#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// The name of a run's own file in its folder: its console lines.
constexpr const char* console_file = "console.txt";

// One task: a run of an instance, in a folder of its own.
struct run_task {
  const solve_instance* instance = nullptr;
  const solve_run_request* base = nullptr;  // run, seed, folder and stop are set per task
  int32_t run = 0;
  std::string folder;  // the run's folder, made as the run starts
  std::string label;   // in "cvrp-solve: <label> failed": "run 3", "<instance> run 3"
};

struct schedule_request {
  int64_t count = 0;       // tasks 0 to count - 1, started in that order
  int64_t group_size = 1;  // tasks in groups of this many, each group in order of its own
  int32_t jobs = 1;        // tasks at a time, at least 1
  bool quiet = false;      // no console; otherwise each run's in console.txt of its folder
  const std::atomic<bool>* interrupt = nullptr;  // the process's flag; nullptr: none
  runs_progress* progress = nullptr;             // one entry per task; nullptr: none
  std::function<run_task(int64_t index)> task;
  // Called under the scheduler's lock, for each task whose result is now
  // in order within its group (every earlier task of the group done): the
  // lines written in run order.  May throw a run_failure, which fails the
  // schedule as a run's failure does.
  std::function<void(int64_t index, const solve_run_result& result)> in_order;
};

struct schedule_outcome {
  std::vector<solve_run_result> results;  // by task; valid where `finished`
  std::vector<bool> finished;
  // The first failure: its message, then "cvrp-solve: <label> failed".  A
  // run whose file failed still ended with its best solution (finished);
  // one that threw has no result.
  std::optional<std::string> failure;
};

// Runs the tasks.  Never throws for a task's failure: the outcome says it
// (and says a task that no thread took, though none failed and no
// interrupt came).
// Throws a run_failure when no thread can be started.
schedule_outcome run_schedule(const schedule_request& request);

}  // namespace cvrp::solve
