// The context of one run, in three parts: what it is given (where its
// console lines and output files go, its random generator, what a failure
// does, what ends it early, what it publishes for a display), what it is set
// to (budgets and switches) and what it reports (counts, time to best, why
// it ended early).  Every procedure that prints, writes a file,
// draws or can fail takes it as its last argument, so that runs on several
// threads share nothing but the instance they read.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace cvrp {

struct distance_copy;  // model/fast_evaluation.h

enum class search_phase : int32_t { none = 0, annealing = 1, tabu = 2, routes = 3 };

// Published by the searches with relaxed stores, once per temperature level
// of the annealing and once per iteration of the tabu search, for a display
// on another thread.  Never read back by the searches.
struct search_progress {
  std::atomic<search_phase> phase{search_phase::none};
  std::atomic<int64_t> moves{0};       // annealing moves tried
  std::atomic<int64_t> iterations{0};  // tabu search iterations
  std::atomic<float> fomin{0.0f};      // best objective so far
};

// What a failure does once its message is made.
enum class failure_mode {
  exit,   // the built-in program's way: the message on standard output, exit status 1
  raise,  // thrown as a run_failure, for a caller that ends the run its own way
};

// What a run is given: where its lines and files go, its generator, what a
// failure does, the flags that end it early, the display it publishes to
// and the distances it shares.  Set up by the caller before the run; the
// searches read them (and advance the generator with each draw).
struct run_inputs {
  std::FILE* console = stdout;  // the run's console lines; nullptr: none
  std::string folder;           // of the output files; "": the working directory
  std::mt19937 generator;       // both draws of the run (model/random_draws.h)
  failure_mode failures = failure_mode::exit;
  // Set from another thread to end the searches early, as if their budget
  // were spent: the annealing within 1024 moves, the tabu search after its
  // iteration.  nullptr: never.
  const std::atomic<bool>* stop = nullptr;
  // The process's interrupt flag (data/interrupt.h), read the same way as
  // `stop`; nullptr: interrupts are not seen.
  const std::atomic<bool>* interrupt = nullptr;
  search_progress* progress = nullptr;  // nullptr: nothing published
  // The instance's distances as the fast evaluation reads them, built once
  // per instance and shared read-only by every run on it; nullptr: each
  // search copies its own.
  const distance_copy* distances = nullptr;
  // Set by a caller that reports a run's file failures itself, once the
  // run is over: the first output file that cannot be opened or written is
  // recorded here as "<path>: cannot be opened: <reason>" (or "written"),
  // the run ends early as if interrupted, and every file and line that can
  // still be written is.  nullptr: a failure ends the run where it happens.
  std::string* file_failure = nullptr;
};

// What a run is set to: its budgets and switches, read only.
struct run_switches {
  // Budgets, tested at the checkpoints of the time limit (after a whole
  // cooling cycle; at a restart): a search stops at the first checkpoint
  // where its time or its count is reached.  0 means no such budget.
  int64_t max_cycles = 0;
  int64_t max_restarts = 0;
  // A hard end of the run, in milliseconds of the run clock since t0,
  // tested as often as `stop` (the budgets above are tested only at the
  // methods' checkpoints).  Negative: none.
  int64_t deadline_ms = -1;
  // Both searches give the same results either way; the reference is the
  // full evaluation of every candidate, kept for tests and benchmarks.
  bool reference_evaluation = false;
  // The tabu scan with every delta summed in full (the rows method) instead
  // of the filtered one; the same results, for benchmarks.
  bool row_scan = false;
  // Set by a caller that runs the tabu search several times within one run:
  // each search after the first adds its new bests to fo_BT.out instead of
  // starting the file anew with its starting point.
  bool progress_log_continues = false;
};

// What a run reports: written by the searches and the console's writers as
// the run goes, read by the caller afterwards.
struct run_report {
  // Counts of the work done, added to by each search.
  int64_t moves_done = 0;
  int64_t cycles_done = 0;
  int64_t iterations_done = 0;
  int64_t restarts_done = 0;
  // Seconds of the run clock at the latest new best of either search (the
  // time to best); 0 while the starting point is the best.
  double best_seconds = 0.0;
  // Seconds of the run clock at the first feasible solution a search
  // found; negative while none is known (the built-in searches leave it).
  double first_feasible_seconds = -1.0;
  // Why the run ended early, if it did.  The searches set deadline_reached;
  // the console's writers record the errno of the console's first failed
  // write, after which the run ends as if interrupted, its files still
  // written.
  bool deadline_reached = false;
  bool ended_early = false;  // a search ended at run_must_end, for any reason
  int console_error = 0;
};

// The context of one run: what it is given, what it is set to, and what it
// reports.  Whatever writes to the report takes the context by non-const
// reference (or pointer); a const context is only read.
struct run_context {
  run_inputs given;
  run_switches set;
  run_report report;
};

// True once the run has been asked to stop early: its stop flag, an
// interrupt, a console that can no longer be written, or a deferred file
// failure.
inline bool stop_requested(const run_context& ctx) {
  return (ctx.given.stop != nullptr && ctx.given.stop->load(std::memory_order_relaxed)) ||
         (ctx.given.interrupt != nullptr && ctx.given.interrupt->load(std::memory_order_relaxed)) ||
         ctx.report.console_error != 0 ||
         (ctx.given.file_failure != nullptr && !ctx.given.file_failure->empty());
}

// stop_requested, or the deadline passed (the clock is read only when the
// run has one; the first time it is found passed, deadline_reached is set).
// When true, ended_early is set too.
// `t0` is the run's start.
bool run_must_end(run_context& ctx, int32_t t0);

// Records the errno of a failed console write (the first one only).
void note_console_failure(run_context& ctx);

}  // namespace cvrp
