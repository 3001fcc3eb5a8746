/*
 * Computes the tabu tenure; the streak of zero moves lives with the caller, passed by pointer.
 */
#include "tabu/tabu_tenure.h"

#include "model/random_draws.h"

namespace cvrp {

int32_t restart_span_of(int32_t n) { return static_cast<int32_t>(n * 0.7); }

int32_t tenure_after_move(float delta, int32_t tenure, int32_t* zero_streak, int32_t stall_limit,
                          int32_t tenure_step) {
  if (delta != 0.0f) {
    *zero_streak = 0;
    return tenure;
  }
  ++*zero_streak;
  // The streak is not reset here: with stall_limit 3, the third, fourth and fifth zero moves each
  // add a step.
  return *zero_streak >= stall_limit ? tenure + tenure_step : tenure;
}

int32_t restart_tenure(int32_t restart_span, int32_t n, run_context& ctx) {
  return static_cast<int32_t>(random_below(restart_span, ctx) + n * 0.2);
}

}  // namespace cvrp
