// The random draws of a run.  One std::mt19937 per thread, seeded by the run
// (1000 x the run number); both the long and the short draw are the top 31
// bits of one output, so a seed gives the same sequence on every platform.
#pragma once

#include <cstdint>

// Starts this thread's sequence again from `seed`.
void seed_generator(uint32_t seed);

// One long draw: a non-negative integer below 2^31.
int32_t long_draw();
// One short draw: a non-negative integer below 2^31.
int32_t short_draw();

// A long draw modulo k, so 0 to k - 1; 0 without drawing when k is 0.
int32_t random_below(int32_t k);

// One of the 10000 values a + r * 0.0001 * (b - a), r = a short draw modulo
// 10000, in double precision and unrounded; a without drawing when a == b.
double random_between(double a, double b);
