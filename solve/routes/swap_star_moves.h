// SWAP*: two customers of two routes exchanged, each put at its cheapest
// place in the other route (not necessarily the other's place).  The three
// cheapest places of a customer in a route are enough: at most two of them
// touch the customer that leaves.
#pragma once

#include <cstdint>

#include "solve/routes/moves.h"
#include "solve/routes/neighbour_lists.h"

namespace cvrp::solve {

// The three cheapest gaps of route r for customer c (gap g: between node[g]
// and node[g + 1]), by added distance, cheapest first; gap -1 when fewer.
struct best_gaps {
  double cost[3];
  int32_t gap[3];
};

// The three cheapest gaps of route r for customer c, in O(route size).
best_gaps cheapest_gaps(const search_instance& inst, const route_data& r, int32_t c);

// The three cheapest among the gaps of route r (number `route`) beside c's
// neighbours in it and at its two ends, in O(k): for instances so large that
// a customer's neighbours lie in many routes, where walking each of them
// would cost most of the search.
best_gaps cheapest_near_gaps(const search_instance& inst, const neighbour_lists& nb,
                             const solution& s, int32_t route, int32_t c);

// Prices SWAP* of u and v (different routes), given u's cheapest gaps in
// v's route and v's in u's, and keeps it in scan.best when it is better.
void try_swap_star(move_scan& scan, int32_t u, int32_t v, const best_gaps& u_in_b,
                   const best_gaps& v_in_a);

}  // namespace cvrp::solve
