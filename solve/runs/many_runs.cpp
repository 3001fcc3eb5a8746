#include "solve/runs/many_runs.h"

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
#include <system_error>
#include <thread>

#include "data/fatal.h"
#include "data/output_files.h"
#include "solve/runs/output_folders.h"

namespace cvrp::solve {

namespace {

// The runs' results as they come in, how many lines of the output folder's
// resultados.dat are written, and the first failure.  Once a run fails the
// others are asked to stop (they end as if their budget were spent and
// write their files) and no further run starts.
struct run_board {
  std::mutex mutex;
  std::vector<solve_run_result> results;
  std::vector<bool> finished;
  size_t written = 0;
  std::atomic<bool> stop{false};
  std::optional<std::string> failure;  // the message, "cvrp-solve: run N failed" last
};

void record_failure(run_board& board, int32_t run, std::string message) {
  std::lock_guard<std::mutex> lock(board.mutex);
  board.stop.store(true);
  if (board.failure) return;
  if (message.empty() || message.back() != '\n') message += '\n';
  board.failure = message + "cvrp-solve: run " + std::to_string(run) + " failed";
}

// Takes in the result of run `index` and writes every line that is now in
// run order, before this thread goes on to another run, so that a later
// failure loses none of them.
void post_result(const runs_request& request, int32_t index, solve_run_result result,
                 run_board& board) {
  std::lock_guard<std::mutex> lock(board.mutex);
  board.results[static_cast<size_t>(index)] = std::move(result);
  board.finished[static_cast<size_t>(index)] = true;
  run_context out;
  out.given.folder = request.out_folder;
  out.given.failures = failure_mode::raise;
  for (; board.written < board.finished.size() && board.finished[board.written]; ++board.written) {
    const run_outcome& o = board.results[board.written].outcome;
    append_results_line(request.runs.first + static_cast<int32_t>(board.written), o.fomin,
                        o.seconds, &out);
  }
}

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

solve_run_result perform_one(const solve_instance& instance, const runs_request& request,
                             int32_t index, runs_progress* progress, const run_board& board) {
  solve_run_request r = request.base;
  r.run = request.runs.first + index;
  r.seed.reset();
  r.folder = run_folder(request.out_folder, r.run);
  r.quiet = request.quiet;
  r.progress = progress != nullptr ? &progress->runs[index] : nullptr;
  r.stop = &board.stop;

  std::unique_ptr<std::FILE, file_closer> lines;
  if (!request.quiet) {
    const std::string path = r.folder + "/" + console_file;
    lines.reset(std::fopen(path.c_str(), "w"));
    if (!lines)
      throw run_failure(path, 0, std::string("cannot be written: ") + std::strerror(errno));
    r.console = lines.get();
  }
  if (progress != nullptr) progress->started.fetch_add(1, std::memory_order_relaxed);
  solve_run_result result;
  try {
    result = perform_solve_run(instance, r);
  } catch (const std::bad_alloc&) {
    throw run_failure("cvrp-solve: not enough memory for run " + std::to_string(r.run));
  }
  // A console.txt that failed ended the run early; its files are written,
  // but its lines are not whole.
  int console_error = result.console_error;
  if (lines != nullptr && std::fclose(lines.release()) != 0 && console_error == 0)
    console_error = errno;
  if (console_error != 0)
    throw run_failure(r.folder + "/" + console_file, 0,
                      std::string("cannot be written: ") + std::strerror(console_error));
  if (progress != nullptr) {
    progress->runs[index].fomin.store(result.outcome.fomin, std::memory_order_relaxed);
    progress->done.fetch_add(1, std::memory_order_relaxed);
  }
  return result;
}

bool interrupted(const runs_request& request) {
  return request.base.interrupt != nullptr && request.base.interrupt->load();
}

// Takes runs from `next` until none is left, a run has failed or an
// interrupt came.  The runs are taken in order, so those started are the
// first ones.
void work_through(const solve_instance& instance, const runs_request& request,
                  runs_progress* progress, std::atomic<int32_t>& next, int32_t count,
                  run_board& board) {
  for (int32_t i = next.fetch_add(1); i < count && !board.stop.load() && !interrupted(request);
       i = next.fetch_add(1)) {
    const int32_t run = request.runs.first + i;
    try {
      post_result(request, i, perform_one(instance, request, i, progress, board), board);
    } catch (const std::exception& e) {  // a run_failure, or memory for the results
      record_failure(board, run, e.what());
    }
  }
}

}  // namespace

std::string run_folder(const std::string& out_folder, int32_t run) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%03d", run);
  return out_folder.empty() ? std::string(name) : out_folder + "/" + name;
}

void prepare_run_folders(const runs_request& request) {
  make_output_folder(request.out_folder);
  run_context out;
  out.given.failures = failure_mode::raise;
  for (int32_t run = request.runs.first; run <= request.runs.last; ++run) {
    out.given.folder = run_folder(request.out_folder, run);
    make_output_folder(out.given.folder);
    remove_earlier_outputs(out.given.folder);
    reset_file(results_file, &out);
  }
  out.given.folder = request.out_folder;
  remove_earlier_outputs(out.given.folder);  // a single run's files of an earlier command
  reset_file(results_file, &out);
}

std::vector<solve_run_result> perform_solve_runs(const solve_instance& instance,
                                                 const runs_request& request,
                                                 runs_progress* progress) {
  const int32_t count = request.runs.last - request.runs.first + 1;
  run_board board;
  board.results.resize(static_cast<size_t>(count));
  board.finished.assign(static_cast<size_t>(count), false);

  std::atomic<int32_t> next{0};
  std::vector<std::jthread> workers;
  const int32_t jobs = std::min(request.jobs, count);
  try {
    for (int32_t j = 0; j < jobs; ++j)
      workers.emplace_back([&] { work_through(instance, request, progress, next, count, board); });
  } catch (const std::system_error& e) {
    board.stop.store(true);
    workers.clear();  // joins the runs already started
    throw run_failure(std::string("cvrp-solve: a thread for the runs cannot be started: ") +
                      e.what());
  }
  workers.clear();
  if (board.failure) throw run_failure(*board.failure);
  // After an interrupt, only the runs that started (and ended early) count.
  board.results.resize(board.written);
  return std::move(board.results);
}

}  // namespace cvrp::solve
