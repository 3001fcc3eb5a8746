#include "solve/runs/many_runs.h"

#include <cstdio>

#include "data/fatal.h"
#include "data/output_files.h"
#include "solve/runs/output_folders.h"

namespace cvrp::solve {

std::string run_folder(const std::string& out_folder, int32_t run) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%03d", run);
  return out_folder.empty() ? std::string(name) : out_folder + "/" + name;
}

void prepare_run_folders(const std::string& out_folder, const run_range& runs) {
  make_output_folder(out_folder);
  remove_earlier_run_folders(out_folder, runs.first, runs.last);
  remove_earlier_outputs(out_folder);  // a single run's files of an earlier command
  run_context out;
  out.given.folder = out_folder;
  out.given.failures = failure_mode::raise;
  reset_file(results_file, &out);
}

runs_outcome perform_solve_runs(const solve_instance& instance, const runs_request& request,
                                runs_progress* progress) {
  schedule_request schedule;
  schedule.count = request.runs.last - request.runs.first + 1;
  schedule.group_size = schedule.count;
  schedule.jobs = request.jobs;
  schedule.quiet = request.quiet;
  schedule.interrupt = request.base.interrupt;
  schedule.progress = progress;
  schedule.task = [&](int64_t index) {
    const int32_t run = request.runs.first + static_cast<int32_t>(index);
    return run_task{&instance, &request.base, run, run_folder(request.out_folder, run),
                    "run " + std::to_string(run)};
  };
  run_context out;
  out.given.folder = request.out_folder;
  out.given.failures = failure_mode::raise;
  schedule.in_order = [&](int64_t index, const solve_run_result& result) {
    append_results_line(request.runs.first + static_cast<int32_t>(index), result.outcome.fomin,
                        result.outcome.seconds, &out);
  };
  schedule_outcome done = run_schedule(schedule);

  runs_outcome outcome;
  outcome.failure = std::move(done.failure);
  for (size_t i = 0; i < done.results.size() && done.finished[i]; ++i)
    outcome.results.push_back(std::move(done.results[i]));
  return outcome;
}

}  // namespace cvrp::solve
