/*
 * Shows the progress of running searches on one terminal line. The searches publish atomics; a
 * text function made here reads them and formats a line, and progress_display calls that function
 * from its own thread until it is destroyed. The text functions keep references to the published
 * progress, so it must outlive the display. The loads are relaxed, so the numbers of one line may
 * stem from slightly different moments.
 */
#include "solve/runs/progress_display.h"

namespace cvrp::solve {

namespace {

const char* phase_words(search_phase phase) {
  switch (phase) {
    case search_phase::annealing: return "annealing";
    case search_phase::tabu: return "tabu search";
    case search_phase::routes: return "ils";
    case search_phase::none: break;
  }
  return "starting";
}

}  // namespace

std::string progress_line(double elapsed, float budget, search_phase phase, float fomin,
                          double per_second) {
  char text[160];
  const char* unit = phase == search_phase::annealing ? "moves/s" : "iterations/s";
  // Before a search phase begins, the line leaves out the best objective and the rate.
  if (phase == search_phase::none)
    std::snprintf(text, sizeof text, "%7.1f s / %.0f s  %s", elapsed, static_cast<double>(budget),
                  phase_words(phase));
  else
    std::snprintf(text, sizeof text, "%7.1f s / %.0f s  %-11s  best %.2f  %.0f %s", elapsed,
                  static_cast<double>(budget), phase_words(phase), static_cast<double>(fomin),
                  per_second, unit);
  return text;
}

std::string runs_progress_line(double elapsed, int32_t done, int32_t running, int32_t total,
                               std::optional<float> best) {
  char text[160];
  const int length = std::snprintf(text, sizeof text, "%7.1f s  runs %d of %d done, %d running",
                                   elapsed, done, total, running);
  // The second piece starts at the first one's terminating null; a negative length would mean that
  // formatting failed.
  if (best && length > 0)
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "  best %.2f",
                  static_cast<double>(*best));
  return text;
}

progress_text single_run_text(const search_progress& progress, float budget) {
  // The rate over the last interval; a new phase counts from its start.
  struct rate_state {
    search_phase phase = search_phase::none;
    int64_t count = 0;
    double elapsed = 0;
  };
  return [&progress, budget, last = rate_state{}](double elapsed) mutable {
    const search_phase phase = progress.phase.load(std::memory_order_relaxed);
    const int64_t count = phase == search_phase::annealing
                              ? progress.moves.load(std::memory_order_relaxed)
                              : progress.iterations.load(std::memory_order_relaxed);
    // The phases use different counters, so the old count cannot be subtracted: after 9000 moves,
    // 40 tabu iterations a second later give 40 per second, not a negative rate.
    if (phase != last.phase) last.count = 0;
    const double interval = elapsed - last.elapsed;
    // From 3000 at 10 s to 3500 at 11 s gives 500; an empty interval gives 0 instead of a division
    // by zero.
    const double rate = interval > 0 ? static_cast<double>(count - last.count) / interval : 0.0;
    last = {phase, count, elapsed};
    return progress_line(elapsed, budget, phase, progress.fomin.load(std::memory_order_relaxed),
                         rate);
  };
}

progress_text several_runs_text(const runs_progress& progress) {
  return [&progress](double elapsed) {
    std::optional<float> best;
    for (int32_t i = 0; i < progress.total; ++i) {
      const search_progress& run = progress.runs[i];
      if (run.phase.load(std::memory_order_relaxed) == search_phase::none) continue;
      const float fomin = run.fomin.load(std::memory_order_relaxed);
      if (!best || fomin < *best) best = fomin;
    }
    const int32_t done = progress.done.load(std::memory_order_relaxed);
    const int32_t running = progress.started.load(std::memory_order_relaxed) - done;
    return runs_progress_line(elapsed, done, running, progress.total, best);
  };
}

progress_display::progress_display(progress_text text, std::FILE* stream)
    : text_(std::move(text)),
      stream_(stream),
      start_(std::chrono::steady_clock::now()),
      thread_([this] { redraw_until_stopped(); }) {}

progress_display::~progress_display() {
  {
    // Set under the mutex so that the thread cannot miss it between testing stop_ and going to
    // sleep. The lock must be released before the join, since the thread needs it to wake.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  std::fprintf(stream_, "\r\033[K");  // erase the line: the summary follows on stdout
  std::fflush(stream_);
}

void progress_display::redraw_until_stopped() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A timeout returns false and draws; stop_ returns true and ends the loop. The first line
  // therefore appears after about a second, and a shorter run draws none.
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // The line is rewritten from its start, and the escape clears what a longer previous text left
    // behind.
    std::fprintf(stream_, "\r%s\033[K", text_(elapsed).c_str());
    std::fflush(stream_);
  }
}

}  // namespace cvrp::solve
