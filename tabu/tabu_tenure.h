// The tenure of the tabu search: how long a recorded move stays tabu, in
// entries of the list.  It grows on plateaus of zero-change moves, goes back
// to its initial value at every new best, and is drawn anew at a restart.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// The range of the random part of a restart's tenure: n x 0.7, formed in
// double and truncated (35 for n = 50).
int32_t restart_span_of(int32_t n);

// The tenure after a chosen move of `delta`.  A move of delta exactly 0
// adds one to *zero_streak and, from the stall_limit-th such move in a row
// on, adds tenure_step to the tenure; any other move ends the streak and
// leaves the tenure as it is.
int32_t tenure_after_move(float delta, int32_t tenure, int32_t* zero_streak, int32_t stall_limit,
                          int32_t tenure_step);

// The tenure drawn at a restart: random_below(restart_span) + n x 0.2, the
// sum formed in double and truncated (10 to 44 for n = 50).  One long draw.
int32_t restart_tenure(int32_t restart_span, int32_t n, run_context& ctx);

}  // namespace cvrp
