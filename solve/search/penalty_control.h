// The weights of overload and of excess duration that adapt, so that the
// search can cross infeasible ground and still end feasible.
#pragma once

#include <cstdint>

#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// A penalty's weight and its record of recent candidates.
struct penalty_control {
  double weight = 1;     // current cost of one unit of overload
  double lowest = 0.01;  // bounds of the weight
  double highest = 1e9;
  double target = 0.5;   // wanted share of feasible candidates
  int32_t period = 100;  // candidates between adjustments
  int32_t seen = 0, feasible = 0;
};

// A first weight of overload: a return trip's mean length per unit of mean
// demand, the scale at which an overload costs about what a detour does.
double first_overload_weight(const search_instance& inst);

// The control a run starts with: the first weight, bounded to a hundredth
// of it below and a thousand times it above, checked every `period`
// candidates (at least 1).
penalty_control first_penalty_control(const search_instance& inst, double target, int32_t period);

// The control of the duration above the limit: a first weight of 1 (a unit
// of duration, a unit of distance: what the detours that make a route
// longer cost), bounded and checked as the overload's.
penalty_control first_duration_control(const search_instance& inst, double target, int32_t period);

// The share of feasible candidates wanted: all of them (1.0) while nothing
// feasible is known, so that the weight grows until the search finds
// feasible ground; feasible_target once it has.
double penalty_target(bool feasible_known, double feasible_target);

// Records one candidate after its descent; every `period` candidates the
// weight grows by a fifth when too few were feasible, shrinks by 15% when
// too many.  Returns true when the weight changed.
bool record_candidate(penalty_control& control, bool feasible);

}  // namespace cvrp::solve
