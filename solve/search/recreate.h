// The recreate of ruin and recreate: the removed customers put back one at a
// time at their cheapest place, in an order drawn among several kinds,
// skipping a candidate place now and then ("blinks").
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solve/random/random_source.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/segments.h"

namespace cvrp::solve {

// Sorts `customers` in an order drawn: random (4 in 11), falling demand
// (4 in 11), far from the depot first (2 in 11), near first (1 in 11).
void order_for_insertion(const search_instance& inst, std::vector<int32_t>& customers,
                         random_source& rng);

// Inserts every customer of `customers` (none placed) at its cheapest place
// by distance + the penalties `costs` gives: first among the places beside
// its neighbours and an empty route; only when the best of those makes a
// route infeasible, among every place of every route with room (above 10,000
// customers, of the routes of its neighbours' neighbours, and of every
// route only when none of those exists).  Changed routes take ++clock.
// Each customer inserted and its two new neighbours are appended to `touched`.
// `must_stop`, when given, is asked every 16 customers; true from it
// ends the insertion there, with customers left out, and returns false.
bool recreate_greedy(const search_instance& inst, const neighbour_lists& nb, solution& s,
                     const std::vector<int32_t>& customers, const cost_evaluator& costs,
                     double blink_rate, random_source& rng, int64_t& clock,
                     std::vector<int32_t>& touched, const std::function<bool()>& must_stop = {});

// As recreate_greedy, but no customer opens an empty route or goes where it
// makes a route infeasible: those that fit nowhere it looks are appended
// to `left_out`, not placed.
void recreate_within_room(const search_instance& inst, const neighbour_lists& nb, solution& s,
                          const std::vector<int32_t>& customers, const cost_evaluator& costs,
                          double blink_rate, random_source& rng, int64_t& clock,
                          std::vector<int32_t>& touched, std::vector<int32_t>& left_out);

}  // namespace cvrp::solve
