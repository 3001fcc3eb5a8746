// Fewer routes for a feasible solution: its lightest route emptied, and
// ruin and recreate within the routes' room until every customer of it is
// placed again, the customers that fit nowhere kept aside between
// iterations (slack induction by string removals: its fleet minimisation).
// The routes' length does not count here; the search's descent and
// annealing take it from there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solve/random/random_source.h"
#include "solve/routes/cost_evaluator.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/routes.h"

namespace cvrp::solve {

// The ruin's and recreate's parameters, as the search's own.
struct elimination_settings {
  double average_removed = 20;
  int32_t max_string_length = 10;
  double long_string_share = 0.4;
  double blink_rate = 0.01;
  int64_t max_iterations = 0;  // ruin-and-recreate iterations at most
};

// The fewest routes that the demands need: the total over the capacity,
// rounded up (0 customers: 0).
int32_t routes_by_total_demand(const search_instance& inst);

// Tries to take one route out of the feasible solution s.  True when it did:
// s then has one route more among its empty ones, every customer placed and
// every route within its limits (`costs` says what fits).  False when the
// iterations or `must_stop` ended the try: s is as it was.  `iterations` is
// raised by the iterations done.
bool eliminate_route(const search_instance& inst, const neighbour_lists& nb, solution& s,
                     const elimination_settings& settings, const cost_evaluator& costs,
                     random_source& rng, int64_t& clock, int64_t& iterations,
                     const std::function<bool()>& must_stop);

}  // namespace cvrp::solve
