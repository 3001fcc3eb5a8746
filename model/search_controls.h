// What a front end may add to a search beyond its settings: budgets that do
// not depend on the machine's speed, a live view of the progress for a
// display on another thread, and the counts of the work done.  The searches
// take it as an optional last argument; without it they behave exactly as
// their settings alone say.
#pragma once

#include <atomic>
#include <cstdint>

enum class search_phase : int32_t { none = 0, annealing = 1, tabu = 2 };

// Published by the searches with relaxed stores, once per temperature level
// of the annealing and once per iteration of the tabu search; read by a
// display thread.  Never read back by the searches.
struct search_progress {
  std::atomic<search_phase> phase{search_phase::none};
  std::atomic<int64_t> moves{0};       // annealing moves tried
  std::atomic<int64_t> iterations{0};  // tabu search iterations
  std::atomic<float> fomin{0.0f};      // best objective so far
};

struct search_controls {
  // Budgets, tested at the checkpoints of the time limit (after a whole
  // cooling cycle; at a restart): a search stops at the first checkpoint
  // where its time or its count is reached.  0 means no such budget.
  int64_t max_cycles = 0;
  int64_t max_restarts = 0;
  search_progress* progress = nullptr;  // nullptr: nothing published
  // Both searches give the same results either way; the reference is the
  // full evaluation of every candidate, kept for tests and benchmarks.
  bool reference_evaluation = false;

  // Counts of the work done, added to by each search.
  int64_t moves_done = 0;
  int64_t cycles_done = 0;
  int64_t iterations_done = 0;
  int64_t restarts_done = 0;
};
