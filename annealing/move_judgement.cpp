#include "annealing/move_judgement.h"

#include <cmath>

#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

namespace cvrp {

namespace {

// Metropolis: a worsening (or equal) move passes with probability
// exp(-delta / T); u is one of j * 0.0001, held in single precision.
bool passes(float delta, float t, float u) {
  const double x = (-1.0 * static_cast<double>(delta)) / static_cast<double>(t);
  return std::exp(x) > static_cast<double>(u);
}

// True when every delta that rounds from at least `low` (> 0) fails against
// u.  The reference takes x = -delta / T, rounded, and tests exp(x) > u.
// delta >= low' = low x (1 - 2^-23) (its rounding to single precision), so
// x <= x_low = -low' / T rounded (rounded division is monotone), and exp(x)
// <= exp(x_low) up to std::exp's error, under one unit in the last place
// (glibc), far inside the margins below.  So the move fails when exp(x_low)
// lies clearly below u: at once for x_low < -10, as exp(-10) = 4.5e-5 is
// below the smallest u above 0 (0.0001); else by one call of exp, with a
// margin of 2^-40.  u = 0 is left to the exact test, where exp's underflow
// to 0 decides.
bool certainly_fails(double low, float t, float u) {
  if (!(u > 0.0f)) return false;
  const double least = low * (1.0 - 0x1p-23);
  const double temperature = static_cast<double>(t);
  if (least > 10.0 * temperature) return true;  // x_low < -10, without the division
  const double x_low = (-1.0 * least) / temperature;
  return std::exp(x_low) * (1.0 + 0x1p-40) < static_cast<double>(u);
}

}  // namespace

judged_move judge_in_full(const move_context& c, int32_t p1, int32_t p2, float t, float fo) {
  swap_positions(p1, p2, c.current);
  const float delta =
      move_delta(c.m, c.dist, c.capacity, c.penalty_weight, c.current, c.demand, fo);
  if (delta < 0.0f) return {true, delta};
  const float u = static_cast<float>(random_between(0.0, 1.0, *c.ctx));
  if (passes(delta, t, u)) return {true, delta};
  swap_positions(p1, p2, c.current);
  return {false, delta};
}

judged_move judge_fast(const move_context& c, int32_t p1, int32_t p2, float t, float fo) {
  vector_evaluation* e = c.evaluation;
  const delta_bounds bounds = begin_swap(c.current, *c.distances, c.penalty_weight, p1, p2, fo, e);
  if (bounds.low > 0.0) {
    // delta >= 0 for certain: u is drawn now, as the reference draws it.
    const float u = static_cast<float>(random_between(0.0, 1.0, *c.ctx));
    if (certainly_fails(bounds.low, t, u)) return {false, 0.0f};
    const float delta = swap_delta(fo, e);
    if (!passes(delta, t, u)) return {false, delta};
    keep_swap(c.current, c.demand, e);
    return {true, delta};
  }
  const float delta = swap_delta(fo, e);
  if (delta < 0.0f || passes(delta, t, static_cast<float>(random_between(0.0, 1.0, *c.ctx)))) {
    keep_swap(c.current, c.demand, e);
    return {true, delta};
  }
  return {false, delta};
}

}  // namespace cvrp
