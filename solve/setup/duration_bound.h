// How many routes a route-duration limit needs at least.
#pragma once

#include <cstdint>

#include "solve/setup/instance.h"

namespace cvrp::solve {

// The largest instance whose cheapest legs into each customer are looked
// for among every node (n^2 distances): duration-limited instances are
// small in practice, and above it the bound counts the service alone.
constexpr int32_t largest_scanned_for_duration = 5000;

// Routes that the duration limit needs at least: every customer's service
// and the cheapest leg into it must fit in the routes' durations; 0 without
// a limit.
int32_t fewest_routes_by_duration(const solve_instance& instance);

}  // namespace cvrp::solve
