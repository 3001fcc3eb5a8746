#include "solve/program/many_instances.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "data/fatal.h"
#include "data/interrupt.h"
#include "data/output_files.h"
#include "solve/formats/best_known.h"
#include "solve/formats/sol_file.h"
#include "solve/formats/text_file.h"
#include "solve/outputs/instance_table.h"
#include "solve/outputs/json_output.h"
#include "solve/outputs/run_ending.h"
#include "solve/outputs/summary.h"
#include "solve/runs/many_runs.h"

namespace cvrp::solve {

namespace {

// One instance of the command: what it is, its request, where its files
// go, and its runs' results as they come in.
struct instance_job {
  solve_instance instance;
  solve_run_request request;
  std::optional<double> best_known;
  std::string folder;
  std::vector<solve_run_result> results;
  std::vector<bool> finished;
  size_t written = 0;  // lines of the folder's resultados.dat
};

// What the worker threads share: the next task, the stop flag and the
// first failure, under one mutex with the results.
struct task_board {
  std::mutex mutex;
  std::atomic<int64_t> next{0};
  std::atomic<bool> stop{false};
  std::optional<std::string> failure;
};

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

solve_run_result perform_task(const instance_job& job, int32_t run, bool quiet,
                              const std::atomic<bool>& stop, const std::atomic<bool>* interrupt) {
  solve_run_request r = job.request;
  r.interrupt = interrupt;
  r.run = run;
  r.seed.reset();
  r.folder = run_folder(job.folder, run);
  r.quiet = quiet;
  r.stop = &stop;
  std::unique_ptr<std::FILE, file_closer> lines;
  if (!quiet) {
    const std::string path = r.folder + "/" + console_file;
    lines.reset(std::fopen(path.c_str(), "w"));
    if (!lines)
      throw run_failure(path, 0, std::string("cannot be written: ") + std::strerror(errno));
    r.console = lines.get();
  }
  solve_run_result result;
  try {
    result = perform_solve_run(job.instance, r);
  } catch (const std::bad_alloc&) {
    throw run_failure("cvrp-solve: not enough memory for run " + std::to_string(run));
  }
  if (lines != nullptr && std::fclose(lines.release()) != 0)
    throw run_failure(r.folder + "/" + console_file, 0,
                      std::string("cannot be written: ") + std::strerror(errno));
  return result;
}

// Takes in a result and writes the instance's resultados.dat lines that
// are now in run order.
void post_result(instance_job& job, int32_t first_run, size_t index, solve_run_result result) {
  job.results[index] = std::move(result);
  job.finished[index] = true;
  run_context out;
  out.given.folder = job.folder;
  out.given.failures = failure_mode::raise;
  for (; job.written < job.finished.size() && job.finished[job.written]; ++job.written) {
    const run_outcome& o = job.results[job.written].outcome;
    append_results_line(first_run + static_cast<int32_t>(job.written), o.fomin, o.seconds, &out);
  }
}

void work_through(std::vector<instance_job>& jobs, const run_range& runs, bool quiet,
                  const std::atomic<bool>* interrupt, task_board& board) {
  const int64_t per_instance = runs.last - runs.first + 1;
  const int64_t count = per_instance * static_cast<int64_t>(jobs.size());
  const auto interrupted = [&] { return interrupt != nullptr && interrupt->load(); };
  for (int64_t t = board.next.fetch_add(1); t < count && !board.stop.load() && !interrupted();
       t = board.next.fetch_add(1)) {
    // Instance-major: the runs of the first instance are taken first.
    instance_job& job = jobs[static_cast<size_t>(t / per_instance)];
    const auto index = static_cast<size_t>(t % per_instance);
    const int32_t run = runs.first + static_cast<int32_t>(index);
    try {
      solve_run_result result = perform_task(job, run, quiet, board.stop, interrupt);
      std::lock_guard<std::mutex> lock(board.mutex);
      post_result(job, runs.first, index, std::move(result));
    } catch (const std::exception& e) {  // a run_failure, or memory for the results
      std::lock_guard<std::mutex> lock(board.mutex);
      board.stop.store(true);
      if (board.failure) continue;
      std::string message = e.what();
      if (message.empty() || message.back() != '\n') message += '\n';
      board.failure =
          message + "cvrp-solve: " + job.instance.name + " run " + std::to_string(run) + " failed";
    }
  }
}

void perform_all(std::vector<instance_job>& jobs, const solve_options& options,
                 const std::atomic<bool>* interrupt) {
  task_board board;
  const int64_t count = static_cast<int64_t>(options.runs->last - options.runs->first + 1) *
                        static_cast<int64_t>(jobs.size());
  std::vector<std::jthread> workers;
  try {
    for (int64_t j = 0; j < std::min<int64_t>(options.jobs, count); ++j)
      workers.emplace_back(
          [&] { work_through(jobs, *options.runs, options.quiet, interrupt, board); });
  } catch (const std::system_error& e) {
    board.stop.store(true);
    workers.clear();
    throw run_failure(std::string("cvrp-solve: a thread for the runs cannot be started: ") +
                      e.what());
  }
  workers.clear();
  if (board.failure) throw run_failure(*board.failure);
}

}  // namespace

std::vector<std::string> instance_folders(const std::vector<std::string>& paths,
                                          const std::string& out_folder) {
  std::vector<std::string> folders;
  std::set<std::string> taken;
  for (const std::string& path : paths) {
    std::filesystem::path p(path);
    if (p.filename().empty()) p = p.parent_path();  // a folder instance with a trailing '/'
    const std::string stem = p.stem().string();
    std::string name = stem;
    for (int32_t k = 2; !taken.insert(name).second; ++k) name = stem + "-" + std::to_string(k);
    folders.push_back(out_folder.empty() ? name : out_folder + "/" + name);
  }
  return folders;
}

int solve_many_instances(const solve_options& options, const std::atomic<bool>* interrupt) {
  if (!options.table_file.empty()) {
    // Fails before the runs, not after them, when the table could not be written.
    check_text_file_writable(options.table_file);
  }
  if (!options.json_file.empty() && options.json_file != "-")
    check_text_file_writable(options.json_file);
  const std::vector<std::string> folders = instance_folders(options.instances, options.out_folder);
  const int32_t runs = options.runs->last - options.runs->first + 1;
  std::vector<instance_job> jobs(options.instances.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    solve_options one = options;
    one.instance = options.instances[i];
    one.out_folder = folders[i];
    instance_job& job = jobs[i];
    job.instance = load_instance(one);
    job.request = request_from(one, job.instance);
    if (options.bks_auto)
      if (const auto known = best_known_of(one.instance, job.instance.comment))
        job.best_known = known->value;
    job.folder = folders[i];
    job.results.resize(static_cast<size_t>(runs));
    job.finished.assign(static_cast<size_t>(runs), false);
  }
  for (const instance_job& job : jobs) {
    runs_request folders_of;
    folders_of.runs = *options.runs;
    folders_of.out_folder = job.folder;
    prepare_run_folders(folders_of);
  }
  if (!options.quiet)
    for (const instance_job& job : jobs)
      std::fprintf(stderr, "cvrp-solve: %s: distances: %s\n", job.instance.name.c_str(),
                   job.instance.distance_rule.c_str());

  perform_all(jobs, options, interrupt);

  // After an interrupt, the runs that had started (they ended early, their
  // files written); an instance none of whose runs started has no line.
  std::vector<instance_row> rows;
  std::vector<std::vector<solve_run_result>> done_of(jobs.size());
  std::vector<json_instance> documents;
  run_ending ending;
  for (size_t j = 0; j < jobs.size(); ++j) {
    instance_job& job = jobs[j];
    std::vector<solve_run_result>& done = done_of[j];
    for (size_t i = 0; i < job.results.size(); ++i)
      if (job.finished[i]) done.push_back(std::move(job.results[i]));
    if (done.empty()) continue;
    documents.push_back(
        {&job.instance, &job.request, job.best_known, options.runs->first, options.jobs, &done});
    const solve_run_result& best = done[statistics_of(done).best];
    write_text_file(job.folder + "/best.sol",
                    solution_text(best.outcome.best, best.length, job.instance.integral_distances));
    for (const solve_run_result& r : done) ending.deadline_reached |= r.deadline_reached;
    if (best.excess > ending.excess) {
      ending.excess = best.excess;
      ending.routes = best.outcome.routes;
    }
    rows.push_back(row_of(job.instance.name, job.instance.n, job.best_known, done));
  }
  if (interrupt != nullptr && interrupt->load()) ending.interrupt_signal = interrupt_signal();
  if (!options.table_file.empty()) write_text_file(options.table_file, instance_table_csv(rows));
  if (!options.json_file.empty())
    ending.console_error = write_json(options.json_file, table_json(documents, rows));
  if (!rows.empty() && options.json_file != "-" &&
      std::fputs(instance_table_text(rows).c_str(), stdout) < 0)
    ending.console_error = errno != 0 ? errno : EIO;
  return report_ending(options, ending);
}

}  // namespace cvrp::solve
