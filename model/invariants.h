// The invariants the searches rely on, checked by the Debug build after
// every kept move and copy.  CVRP_ASSERT is assert: Release (-DNDEBUG)
// drops each check with its argument unevaluated, so none of the helpers
// below is ever called there.  Each helper is O(m), so a check costs no
// more than the move it follows.
#pragma once

#include <cassert>
#include <cstdint>

#include "model/fast_evaluation.h"
#include "model/route_loads.h"

namespace cvrp {

#define CVRP_ASSERT(condition) assert(condition)

// The route vector's invariant for n customers: 0 at both ends, every
// customer 1 to n exactly once, and m - n zeros in all (K + 1, since
// m = n + K + 1), the K - 1 in the interior cutting the routes.
bool route_vector_holds(int32_t m, const int32_t* v, int32_t n);

// True when `r`, kept up to date swap by swap, holds what the routes of v
// give afresh: every route's load and excess, and the tables per position.
bool route_loads_match(const route_loads& r, const int32_t* v, const int32_t* demand);

// True when `e`, kept up to date swap by swap, describes v: its legs, the
// running single-precision sum after each, and its routes and loads.
bool evaluation_matches(const vector_evaluation& e, const int32_t* v, const distance_copy& d,
                        const int32_t* demand);

// The same float bit for bit: the fast evaluation's delta must be the
// reference's, sign of zero included.
bool same_bits(float a, float b);

}  // namespace cvrp
