#include "model/random_draws.h"

#include <random>

namespace {
thread_local std::mt19937 generator;

int32_t top_31_bits() { return static_cast<int32_t>(generator() >> 1); }
}  // namespace

void seed_generator(uint32_t seed) { generator.seed(seed); }

int32_t long_draw() { return top_31_bits(); }
int32_t short_draw() { return top_31_bits(); }

int32_t random_below(int32_t k) {
  if (k == 0) return 0;
  return long_draw() % k;
}

double random_between(double a, double b) {
  if (a == b) return a;
  const int32_t r = short_draw() % 10000;
  return r * 0.0001 * (b - a) + a;
}
