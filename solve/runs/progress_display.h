// The progress line of a quiet run: a thread of its own reads what the
// searches publish and redraws one line in place about once a second.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "data/run_context.h"

namespace cvrp::solve {

// What several runs publish for the display: each run's own progress, in
// run order, and how many have started and ended.
struct runs_progress {
  explicit runs_progress(int32_t count) : total(count), runs(new search_progress[count]) {}
  const int32_t total;
  std::atomic<int32_t> started{0};
  std::atomic<int32_t> done{0};
  const std::unique_ptr<search_progress[]> runs;  // `total` entries
};

// The text of the line of one run: elapsed and budgeted seconds, the
// phase, the best objective so far and the work per second (moves in the
// annealing, iterations in the tabu search).
std::string progress_line(double elapsed, float budget, search_phase phase, float fomin,
                          double per_second);

// The text of the line of several runs: elapsed seconds, the runs done and
// running of all, and the best objective so far of any run (none: no run
// has reached its search yet).
std::string runs_progress_line(double elapsed, int32_t done, int32_t running, int32_t total,
                               std::optional<float> best);

// Makes the line's text from the seconds since the display started; called
// on the display's thread only.
using progress_text = std::function<std::string(double elapsed)>;

// progress_line from what one run publishes, the rate over the last call.
progress_text single_run_text(const search_progress& progress, float budget);

// runs_progress_line from what several runs publish.
progress_text several_runs_text(const runs_progress& progress);

// While it lives, redraws the line that `text` makes on `stream` about once
// a second; on destruction stops, joins and erases the line.
class progress_display {
 public:
  progress_display(progress_text text, std::FILE* stream);
  ~progress_display();
  progress_display(const progress_display&) = delete;
  progress_display& operator=(const progress_display&) = delete;

 private:
  void redraw_until_stopped();

  progress_text text_;
  std::FILE* stream_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is set
};

}  // namespace cvrp::solve
