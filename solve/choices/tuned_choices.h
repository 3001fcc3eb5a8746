// The choices of a cvrp-solve run made for real instances, where the
// built-in program's own choices (routes = the fewest trucks, a penalty of
// 1000 per unit of overload, a tabu search that returns to the same best at
// every restart) leave tight or large instances far from good answers:
// some spare routes, a penalty that an overload can never pay for, and a
// diversified tabu search that uses the whole budget.
#pragma once

#include <cstdint>
#include <string>

#include "driver/settings.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// Routes added to the minimum K when the file gives no VEHICLES.
int32_t route_slack(int32_t k);

// Routes added to the fewest that a route-duration limit needs.
int32_t duration_route_slack(int32_t routes);

// The penalty weight of --penalty auto for this instance, and how it came
// about in words for the summary.
struct penalty_choice {
  int32_t weight = 1000;
  std::string words;
};
// `penalties_in_32_bits`: the largest excess times the weight must fit in
// 32 bits, as the built-in methods count them; ils counts them in 64.
penalty_choice auto_penalty(const solve_instance& instance, bool penalties_in_32_bits = true);

// Tabu restarts without a new best before the best is perturbed, and the
// random swaps of a perturbation, for n customers.
int32_t diversify_after_restarts();
int32_t perturbation_swaps(int32_t n);

// Whether a run of n customers starts from the savings (solve/choices/savings_start.h)
// rather than the random placement.  On a large instance the tabu search
// spends its budget descending from a random placement; on a small one it
// descends in seconds, and the runs' own random starts find more than one
// constructed start shared by all.
bool starts_from_savings(int32_t n);

}  // namespace cvrp::solve
