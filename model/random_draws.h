// The random draws of a run, from the generator of its context: one
// std::mt19937, seeded by the run (1000 x the run number); both the long and
// the short draw are the top 31 bits of one output, so a seed gives the same
// sequence on every platform.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// Starts the run's sequence again from `seed`.
void seed_generator(uint32_t seed, run_context& ctx);

// One long draw: a non-negative integer below 2^31.
int32_t long_draw(run_context& ctx);
// One short draw: a non-negative integer below 2^31.
int32_t short_draw(run_context& ctx);

// A long draw modulo k, so 0 to k - 1; 0 without drawing when k is 0.
int32_t random_below(int32_t k, run_context& ctx);

// One of the 10000 values a + r * 0.0001 * (b - a), r = a short draw modulo
// 10000, in double precision and unrounded; a without drawing when a == b.
double random_between(double a, double b, run_context& ctx);

}  // namespace cvrp
