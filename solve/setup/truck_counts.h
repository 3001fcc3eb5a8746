// How many trucks an instance's demands need: a lower bound that no
// solution goes below, and a count that a simple packing of them reaches.
// Both read the demands of customers 1..n in demand[1..n] (demand[0] is the
// depot's), each at most the capacity (check_demands_of).
#pragma once

#include <cstdint>
#include <vector>

namespace cvrp::solve {

// The fewest trucks that the demands need, at least: Martello and Toth's
// bound L2 of bin packing.  For each threshold t up to half the capacity,
// a customer above capacity - t shares a truck with no customer of t or
// more; one above half the capacity shares with no other such one; and the
// customers of t up to half the capacity fill the room those trucks leave,
// and further trucks beyond it.  t = 0 gives the larger of the total demand
// over the capacity (rounded up) and the customers above half the capacity.
int32_t fewest_trucks(const std::vector<int32_t>& demand, int32_t capacity);

// The trucks of first-fit decreasing: each demand, the largest first, into
// the first truck with room for it.  The demands fit in that many trucks,
// so a run with as many routes can end feasible.
int32_t first_fit_decreasing_trucks(const std::vector<int32_t>& demand, int32_t capacity);

}  // namespace cvrp::solve
