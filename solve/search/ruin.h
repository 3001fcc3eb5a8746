// The ruin of ruin and recreate: strings of consecutive customers removed
// from a few routes near a random customer, their number and lengths drawn
// and scaled to the routes' mean size (slack induction by string removals).
#pragma once

#include <cstdint>
#include <vector>

#include "solve/random/random_source.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/routes.h"

namespace cvrp::solve {

// Where the ruin starts: while some route is infeasible (above its capacity
// or duration limit), half the time a customer of one of them (each such
// route as likely), so the strings
// cut there can go where room is; else 0 (a customer drawn by the ruin).
int32_t ruin_seed(const solution& s, random_source& rng);

// Removes strings from s near customer `seed` (0: one drawn at random; their
// customers get route_of -1) and appends the
// removed customers to `removed`; about average_removed of them, each string
// at most max_string_length long (or long_string_share of a mean route,
// where that is longer, up to 4/3 average_removed - 1), at most one string
// per route.  Changed
// routes take stamp ++clock.  The customers left beside each gap are
// appended to `touched`.
void ruin_strings(const search_instance& inst, const neighbour_lists& nb, solution& s, int32_t seed,
                  double average_removed, int32_t max_string_length, double long_string_share,
                  random_source& rng, int64_t& clock, std::vector<int32_t>& removed,
                  std::vector<int32_t>& touched);

}  // namespace cvrp::solve
