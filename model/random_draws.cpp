/*
 * Each draw advances the context's one generator, so the seed and the order of calls fix the
 * results.
 */
#include "model/random_draws.h"

namespace cvrp {

namespace {

int32_t top_31_bits(run_context& ctx) { return static_cast<int32_t>(ctx.given.generator() >> 1); }

}  // namespace

void seed_generator(uint32_t seed, run_context& ctx) { ctx.given.generator.seed(seed); }

int32_t long_draw(run_context& ctx) { return top_31_bits(ctx); }
int32_t short_draw(run_context& ctx) { return top_31_bits(ctx); }

int32_t random_below(int32_t k, run_context& ctx) {
  // No draw is used up here, and % 0 is avoided.
  if (k == 0) return 0;
  return long_draw(ctx) % k;
}

double random_between(double a, double b, run_context& ctx) {
  if (a == b) return a;
  // r is 0 to 9999, so a = 2 and b = 4 give at most 3.9998.
  const int32_t r = short_draw(ctx) % 10000;
  return r * 0.0001 * (b - a) + a;
}

}  // namespace cvrp
