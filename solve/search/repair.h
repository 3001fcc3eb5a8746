// Repair of overload beyond the granular neighbourhoods: a customer of an
// overloaded route may have to go far, to whichever route has room for it.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/routes/routes.h"

namespace cvrp::solve {

// While some route is overloaded, moves the customer of an overloaded route
// whose move to another route with room for it (at its cheapest place there)
// adds the least distance; stops when no such move is left.  Changed routes
// take ++clock; the moved customers and their new and old neighbours are
// appended to `touched`.  Returns the moves made.
int32_t repair_overload(const search_instance& inst, solution& s, int64_t& clock,
                        std::vector<int32_t>& touched);

}  // namespace cvrp::solve
