#include "solve/many_runs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "data/console.h"
#include "data/fatal.h"
#include "data/output_files.h"

namespace {

// The run that this thread performs, for the message of a failure.
thread_local int32_t run_in_hand = -1;

// A failure ends the process from the thread of the run that met it while
// other runs go on.  exit() would destroy the statics under their feet, and
// two runs failing at once (a full disk) would call it twice; so the
// streams are flushed and the process ends at once.  Every output file but
// the consoles is closed after each line, and the consoles are flushed here.
[[noreturn]] void end_at_once() {
  if (run_in_hand >= 0) std::fprintf(stderr, "\ncvrp-solve: run %d failed\n", run_in_hand);
  std::fflush(nullptr);
  std::_Exit(1);
}

// The runs' results as they come in, and how many lines of the output
// folder's resultados.dat are written.
struct run_board {
  std::mutex mutex;
  std::vector<solve_run_result> results;
  std::vector<bool> finished;
  size_t written = 0;
};

// Takes in the result of run `index` and writes every line that is now in
// run order, before this thread goes on to another run, so that a later
// failure loses none of them.
void post_result(const runs_request& request, int32_t index, solve_run_result result, run_board& board) {
  std::lock_guard<std::mutex> lock(board.mutex);
  board.results[static_cast<size_t>(index)] = std::move(result);
  board.finished[static_cast<size_t>(index)] = true;
  set_output_folder(request.out_folder);
  for (; board.written < board.finished.size() && board.finished[board.written]; ++board.written) {
    const run_outcome& o = board.results[board.written].outcome;
    append_results_line(request.runs.first + static_cast<int32_t>(board.written), o.fomin, o.seconds);
  }
  set_output_folder("");
}

void perform_one(const solve_instance& instance, const runs_request& request, int32_t index,
                 runs_progress* progress, run_board& board) {
  solve_run_request r = request.base;
  r.run = request.runs.first + index;
  r.seed.reset();
  r.folder = run_folder(request.out_folder, r.run);
  r.quiet = request.quiet;
  r.progress = progress != nullptr ? &progress->runs[index] : nullptr;
  run_in_hand = r.run;

  std::FILE* lines = nullptr;
  if (!request.quiet) {
    const std::string path = r.folder + "/" + console_file;
    lines = std::fopen(path.c_str(), "w");
    if (lines == nullptr) fatal_exit("%s: cannot be written: %s\n", path.c_str(), std::strerror(errno));
  }
  set_console(lines);
  if (progress != nullptr) progress->started.fetch_add(1, std::memory_order_relaxed);
  solve_run_result result;
  try {
    result = perform_solve_run(instance, r);
  } catch (const std::bad_alloc&) {
    fatal_exit("cvrp-solve: not enough memory for run %d\n", r.run);
  }
  if (lines != nullptr && std::fclose(lines) != 0)
    fatal_exit("%s/%s: cannot be written: %s\n", r.folder.c_str(), console_file, std::strerror(errno));
  set_console(nullptr);
  if (progress != nullptr) {
    progress->runs[index].fomin.store(result.outcome.fomin, std::memory_order_relaxed);
    progress->done.fetch_add(1, std::memory_order_relaxed);
  }
  post_result(request, index, std::move(result), board);
  run_in_hand = -1;
}

}  // namespace

std::string run_folder(const std::string& out_folder, int32_t run) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%03d", run);
  return out_folder.empty() ? std::string(name) : out_folder + "/" + name;
}

void make_output_folder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    fatal_exit("%s: the output folder cannot be made: %s\n", folder.c_str(),
               error ? error.message().c_str() : "not a folder");
}

void prepare_run_folders(const runs_request& request) {
  make_output_folder(request.out_folder);
  for (int32_t run = request.runs.first; run <= request.runs.last; ++run) {
    const std::string folder = run_folder(request.out_folder, run);
    make_output_folder(folder);
    set_output_folder(folder);
    reset_file(results_file);
  }
  set_output_folder(request.out_folder);
  reset_file(results_file);
  set_output_folder("");
}

std::vector<solve_run_result> perform_solve_runs(const solve_instance& instance,
                                                 const runs_request& request, runs_progress* progress) {
  const int32_t count = request.runs.last - request.runs.first + 1;
  run_board board;
  board.results.resize(static_cast<size_t>(count));
  board.finished.assign(static_cast<size_t>(count), false);

  set_fatal_handler(end_at_once);
  std::atomic<int32_t> next{0};
  std::vector<std::thread> workers;
  const int32_t jobs = std::min(request.jobs, count);
  try {
    for (int32_t j = 0; j < jobs; ++j)
      workers.emplace_back([&] {
        for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
          perform_one(instance, request, i, progress, board);
      });
  } catch (const std::system_error& e) {
    fatal_exit("cvrp-solve: a thread for the runs cannot be started: %s\n", e.what());
  }

  for (std::thread& w : workers) w.join();
  set_fatal_handler(nullptr);
  return std::move(board.results);
}
