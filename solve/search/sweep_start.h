// The first answer of a large instance (above largest_whole_scan
// customers): the customers swept by their angle around the depot into
// routes filled up to the capacity, O(n log n) and feasible at once, where
// the descent from the insertion start takes minutes to reach a feasible
// plan.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// The customers of an instance with points in angle order around the depot,
// from its widest empty sector, cut into routes each as full as the next
// customer allows; each route runs out from the depot through the customers
// of one half of its sector by distance and back through the other half.
// Empty when the points are not given or more than `routes` routes are
// needed.
std::vector<std::vector<int32_t>> sweep_routes(const search_instance& instance, int32_t routes);

}  // namespace cvrp::solve
