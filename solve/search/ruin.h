// The ruin of ruin and recreate: strings of consecutive customers removed
// from a few routes near a random customer, their number and lengths drawn
// and scaled to the routes' mean size (slack induction by string removals).
#pragma once

#include <cstdint>
#include <vector>

#include "solve/search/neighbour_lists.h"
#include "solve/search/random_source.h"
#include "solve/search/routes.h"

namespace cvrp::solve {

// Removes strings from s (their customers get route_of -1) and appends the
// removed customers to `removed`; about average_removed of them, each string
// at most max_string_length long, at most one string per route.  Changed
// routes take stamp ++clock.
void ruin_strings(const search_instance& inst, const neighbour_lists& nb, solution& s,
                  double average_removed, int32_t max_string_length, random_source& rng,
                  int64_t& clock, std::vector<int32_t>& removed);

}  // namespace cvrp::solve
