// The descent's own audit: that a move it applies changes the penalised
// cost (distance + the penalties of load and duration) by what its constant-time price
// claimed.  On in Debug builds and in the engine's tests; a Release run
// never walks a route for it.
#pragma once

#include <cstdint>

#include "solve/routes/segments.h"

namespace cvrp::solve {

#ifdef NDEBUG
inline constexpr bool check_gains_by_default = false;
#else
inline constexpr bool check_gains_by_default = true;
#endif

// The routes a move rebuilds, walked leg by leg (not from the prefix sums).
struct walked_routes {
  double cost = 0;        // their lengths + their penalties
  double magnitude = 0;   // the same with every leg taken positive: the scale of the rounding
  int32_t most_legs = 0;  // the legs of the longest of them
};

// The routes of move m as they stand in s.
walked_routes walk_move_routes(const search_instance& inst, const solution& s, const move_plan& m,
                               const cost_evaluator& costs);

// Aborts with a message naming m when the change from `before` to `after`
// (its routes walked before and after it was applied) is not m.delta to
// within the rounding of the two ways of summing.
void check_claimed_gain(const move_plan& m, const walked_routes& before,
                        const walked_routes& after);

}  // namespace cvrp::solve
