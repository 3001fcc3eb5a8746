// The Metropolis judgement of one annealing move, by the reference
// evaluation or by the fast one: the same outcome, the same delta and the
// same random draws either way.
#pragma once

#include <cstdint>

#include "data/run_context.h"
#include "model/fast_evaluation.h"

namespace cvrp {

// What the judgement works on.  `distances` and `evaluation` are the fast
// path's tables (nullptr: the reference).
struct move_context {
  int32_t m;
  int32_t* current;
  float** dist;
  int32_t penalty_weight;
  int32_t capacity;
  const int32_t* demand;
  const distance_copy* distances;
  vector_evaluation* evaluation;
  run_context* ctx;  // the generator of the acceptance draws
};

// The outcome: on acceptance the swap stands in `current` and `delta` is the
// move delta; on rejection `current` is as before.
struct judged_move {
  bool accepted;
  float delta;
};

// Swaps p1 and p2, evaluates the whole candidate (move_delta) and judges
// it: delta < 0 passes; otherwise u (one draw of random_between(0, 1), in
// single precision) against exp(-delta / t); a rejected swap is undone.
judged_move judge_in_full(const move_context& c, int32_t p1, int32_t p2, float t, float fo);

// judge_in_full's outcome from the fast evaluation.  A move that certainly
// fails is rejected from bounds of its delta without the full running sum
// (see the .cpp for why that is exact); any other is evaluated exactly.
judged_move judge_fast(const move_context& c, int32_t p1, int32_t p2, float t, float fo);

}  // namespace cvrp
