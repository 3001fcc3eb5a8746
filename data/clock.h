// The run clock: millisecond readings of which only differences are used.
#pragma once

#include <cstdint>

namespace cvrp {

// A reading of the monotonic clock in milliseconds, cut to signed 32 bits.
int32_t read_clock();

// Milliseconds from `t0` to `reading`, correct across a wrap of the 32-bit
// reading (the difference is taken modulo 2^32).
int32_t elapsed_ms(int32_t t0, int32_t reading);

}  // namespace cvrp
