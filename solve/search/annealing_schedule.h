// Acceptance of ruin-and-recreate candidates by simulated annealing: the
// temperature over the run and the rule it decides by.
#pragma once

#include "solve/random/random_source.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// A temperature falling geometrically from `start` at progress 0 to `end`
// at progress `cooled_by`, and held there to the end of the run.
struct annealing_schedule {
  double start = 1;
  double end = 0.01;
  double cooled_by = 1;  // in (0, 1]
};

// The schedule from `start` to `end` in units of the distances the moves
// join: the mean distance of a customer to its neighbours.  Where every
// customer's neighbours stand on it (duplicated points), in units of the
// overload's first weight, the depot's trips per unit of demand, so that
// the schedule stays a positive number.
annealing_schedule scaled_schedule(double start, double end, double cooled_by,
                                   const search_instance& inst, const neighbour_lists& nb);

// The temperature at progress in [0, 1].
double temperature(const annealing_schedule& schedule, double progress);

// Accepts a candidate of cost `candidate` over the current `current` when
// candidate < current - T ln U, U uniform in (0, 1]: always when better,
// worse ones ever more rarely as T falls.  One draw.
bool accept(double candidate, double current, double temperature, random_source& rng);

}  // namespace cvrp::solve
