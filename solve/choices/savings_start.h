// A starting solution by the savings of Clarke and Wright, for a tuned run:
// on large instances the tabu search spends its budget descending from a
// random placement, and a constructed start leaves it the time to improve.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/setup/instance.h"

namespace cvrp::solve {

// The route vector built by the parallel savings method: every customer on
// a route of its own, then routes joined end to end in order of falling
// saving d(i, 0) + d(0, j) - d(i, j) while the joined load keeps the
// capacity, each customer's savings taken with its `neighbours` nearest
// customers only (the full list would take n^2 / 2 entries).  It has
// `routes` routes, empty ones padding it, or more when the savings leave
// more: n + max(routes, theirs) + 1 entries.
std::vector<int32_t> savings_start(const solve_instance& instance, int32_t routes,
                                   int32_t neighbours = 100);

}  // namespace cvrp::solve
