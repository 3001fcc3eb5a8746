// Repair of infeasible routes beyond the granular neighbourhoods: a
// customer of a route above its capacity or duration limit may have to go
// far, to whichever route has room for it.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/routes/segments.h"

namespace cvrp::solve {

// While some route is infeasible, moves the customer of an infeasible route
// whose move to another route with room for it (at its cheapest place
// there, the route staying within both limits) adds the least distance;
// stops when no such move is left.  Changed routes
// take ++clock; the moved customers and their new and old neighbours are
// appended to `touched`.  Returns the moves made.
int32_t repair_infeasible(const search_instance& inst, solution& s, int64_t& clock,
                          std::vector<int32_t>& touched);

}  // namespace cvrp::solve
