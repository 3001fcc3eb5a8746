#include "solve/runs/scheduler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "data/fatal.h"
#include "data/output_files.h"
#include "solve/runs/output_folders.h"

namespace cvrp::solve {

namespace {

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What the worker threads share: the next task, the stop flag, and under
// the mutex the results, how far each group is written and the failure.
struct board {
  explicit board(const schedule_request& r)
      : request(r), written(static_cast<size_t>((r.count + r.group_size - 1) / r.group_size), 0) {
    outcome.results.resize(static_cast<size_t>(r.count));
    outcome.finished.assign(static_cast<size_t>(r.count), false);
  }
  const schedule_request& request;
  std::mutex mutex;
  std::atomic<int64_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<int64_t> written;  // per group: tasks in order so far
  schedule_outcome outcome;
};

// Under the lock.
void record_failure(board& b, const run_task& task, std::string message) {
  b.stop.store(true);
  if (b.outcome.failure) return;
  if (message.empty() || message.back() != '\n') message += '\n';
  b.outcome.failure = message + "cvrp-solve: " + task.label + " failed";
}

// The run's folder, cleared of an earlier command's files, its
// resultados.dat emptied: made as the run starts.
void prepare_folder(const std::string& folder) {
  make_output_folder(folder);
  remove_earlier_outputs(folder);
  run_context out;
  out.given.folder = folder;
  out.given.failures = failure_mode::raise;
  reset_file(results_file, &out);
}

// Performs the task; its result, and the message of a failure that left
// the result whole (a file of the run, its console) in `failure`.
solve_run_result perform_task(const run_task& task, const schedule_request& request,
                              search_progress* progress, const std::atomic<bool>& stop,
                              std::string& failure) {
  prepare_folder(task.folder);
  solve_run_request r = *task.base;
  r.run = task.run;
  r.seed.reset();
  r.folder = task.folder;
  r.quiet = request.quiet;
  r.progress = progress;
  r.stop = &stop;
  r.interrupt = request.interrupt;
  std::unique_ptr<std::FILE, file_closer> lines;
  const std::string console_path = task.folder + "/" + console_file;
  if (!request.quiet) {
    lines.reset(std::fopen(console_path.c_str(), "w"));
    if (!lines)
      throw run_failure(console_path, 0, std::string("cannot be opened: ") + std::strerror(errno));
    r.console = lines.get();
  }
  solve_run_result result;
  try {
    result = perform_solve_run(*task.instance, r);
  } catch (const std::bad_alloc&) {
    throw run_failure("cvrp-solve: not enough memory for " + task.label);
  }
  // A console.txt that failed ended the run early; its files are written,
  // but its lines are not whole.
  int console_error = result.console_error;
  if (lines != nullptr && std::fclose(lines.release()) != 0 && console_error == 0)
    console_error = errno;
  if (!result.file_failure.empty())
    failure = result.file_failure;
  else if (console_error != 0)
    failure = console_path + ": cannot be written: " + std::strerror(console_error);
  return result;
}

// Takes in a result and passes on every one of its group now in order.
void post_result(board& b, int64_t index, solve_run_result result) {
  b.outcome.results[static_cast<size_t>(index)] = std::move(result);
  b.outcome.finished[static_cast<size_t>(index)] = true;
  const int64_t size = b.request.group_size;
  const int64_t group = index / size;
  const int64_t end = std::min(b.request.count, (group + 1) * size);
  int64_t& done = b.written[static_cast<size_t>(group)];
  // Counted before it is passed on: a result whose line cannot be written
  // is not passed on again with each later one.
  while (group * size + done < end &&
         b.outcome.finished[static_cast<size_t>(group * size + done)]) {
    const int64_t next = group * size + done++;
    if (b.request.in_order) b.request.in_order(next, b.outcome.results[static_cast<size_t>(next)]);
  }
}

bool interrupted(const schedule_request& request) {
  return request.interrupt != nullptr && request.interrupt->load();
}

// Takes tasks in order until none is left, one has failed or an interrupt
// came: the tasks started are the first ones.
void work_through(board& b) {
  const schedule_request& request = b.request;
  for (int64_t i = b.next.fetch_add(1);
       i < request.count && !b.stop.load() && !interrupted(request); i = b.next.fetch_add(1)) {
    search_progress* progress = request.progress != nullptr ? &request.progress->runs[i] : nullptr;
    if (request.progress != nullptr)
      request.progress->started.fetch_add(1, std::memory_order_relaxed);
    run_task task;
    task.label = "task " + std::to_string(i + 1);  // until the task says its own
    try {
      task = request.task(i);
      std::string failure;
      solve_run_result result = perform_task(task, request, progress, b.stop, failure);
      if (progress != nullptr) progress->fomin.store(result.outcome.fomin);
      std::lock_guard<std::mutex> lock(b.mutex);
      if (!failure.empty()) record_failure(b, task, failure);
      try {
        post_result(b, i, std::move(result));
      } catch (const std::exception& e) {  // a line of the run order that cannot be written
        record_failure(b, task, e.what());
      }
    } catch (const std::exception& e) {  // a run_failure, or memory for the results
      std::lock_guard<std::mutex> lock(b.mutex);
      record_failure(b, task, e.what());
    }
    if (request.progress != nullptr) request.progress->done.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

schedule_outcome run_schedule(const schedule_request& request) {
  board b(request);
  std::vector<std::jthread> workers;
  const int64_t jobs = std::min<int64_t>(std::max(request.jobs, 1), request.count);
  try {
    for (int64_t j = 0; j < jobs; ++j) workers.emplace_back([&b] { work_through(b); });
  } catch (const std::system_error& e) {
    b.stop.store(true);
    workers.clear();  // joins the runs already started
    throw run_failure(std::string("cvrp-solve: a thread for the runs cannot be started: ") +
                      e.what());
  }
  workers.clear();
  // Without a failure or an interrupt every task has run: one that has not
  // is the scheduler's fault, never a success with fewer runs.
  if (!b.outcome.failure && !interrupted(request))
    for (int64_t i = 0; i < request.count; ++i)
      if (!b.outcome.finished[static_cast<size_t>(i)]) {
        const run_task task = request.task(i);
        record_failure(b, task, "cvrp-solve: no thread took " + task.label);
        break;
      }
  return std::move(b.outcome);
}

}  // namespace cvrp::solve
