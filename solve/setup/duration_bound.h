// How many routes a route-duration limit needs.
#pragma once

#include <cstdint>

#include "solve/setup/instance.h"

namespace cvrp::solve {

// The largest instance whose routes under a duration limit are counted by
// a nearest-neighbour plan (n^2 distances); above it, by a sweep of the
// customers around the depot (n log n), where they have places.
constexpr int32_t largest_planned_for_duration = 5000;

struct duration_routes {
  int32_t at_least = 0;  // no solution has fewer: the services over the limit
  // The routes of a plan within both limits, each route going on to the
  // nearest customer that still fits, or above largest_planned_for_duration
  // to the next one around the depot (0 for a matrix that large, which has
  // no places): enough routes for a feasible solution.
  int32_t enough = 0;
};

// The routes that the duration limit needs; zeros without a limit.  Every
// customer must fit alone (check_round_trips).
duration_routes routes_for_duration(const solve_instance& instance);

}  // namespace cvrp::solve
