// Acceptance of ruin-and-recreate candidates by simulated annealing, and the
// weight of overload that adapts so the search can cross infeasible ground
// and still end feasible.
#pragma once

#include <cstdint>

#include "solve/random/random_source.h"

namespace cvrp::solve {

// A temperature falling geometrically from `start` at progress 0 to `end`
// at progress 1.
struct annealing_schedule {
  double start = 1;
  double end = 0.01;
};

// The temperature at progress in [0, 1].
double temperature(const annealing_schedule& schedule, double progress);

// Accepts a candidate of cost `candidate` over the current `current` when
// candidate < current - T ln U, U uniform in (0, 1]: always when better,
// worse ones ever more rarely as T falls.  One draw.
bool accept(double candidate, double current, double temperature, random_source& rng);

// The overload weight and its record of recent candidates.
struct penalty_control {
  double weight = 1;     // current cost of one unit of overload
  double lowest = 0.01;  // bounds of the weight
  double highest = 1e9;
  double target = 0.5;   // wanted share of feasible candidates
  int32_t period = 100;  // candidates between adjustments
  int32_t seen = 0, feasible = 0;
};

// Records one candidate after its descent; every `period` candidates the
// weight grows by a fifth when too few were feasible, shrinks by 15% when
// too many.  Returns true when the weight changed.
bool record_candidate(penalty_control& control, bool feasible);

}  // namespace cvrp::solve
