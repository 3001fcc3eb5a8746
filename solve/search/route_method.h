// The route search as the method of a cvrp-solve run: the run's frame (the
// placement, the report, the results line) stays the built-in program's,
// and in between the route search takes the run's vectors, its budgets and
// its stop checks, logs its new bests in fo_BT.out and hands back the best.
#pragma once

#include <cstdint>
#include <memory>

#include "data/run_context.h"
#include "driver/settings.h"
#include "solve/routes/neighbour_lists.h"

namespace cvrp::solve {

// How a run uses the route search, beyond its settings.
struct route_method {
  // The instance's granular neighbourhoods, shared by every run on it.
  std::shared_ptr<const neighbour_lists> neighbours;
  int64_t max_iterations = 0;  // ruin-and-recreate iterations; 0: the time budget alone
  bool from_start = false;     // start from the run's vector (--initial); else a start of its own
};

// Runs the route search on the run's vectors, in the shape of the run's
// methods (driver/run.h): starts from `current` when method.from_start,
// stops at s.time_budget, at method.max_iterations or when run_must_end
// says so; leaves the best solution in `best` and `current`, its objective
// in *fomin and *fo, logs each new best in fo_BT.out (seconds, objective,
// the iteration) and counts its iterations and moves evaluated in ctx and
// its local-search descents in *descents.
void run_route_search(const route_method& method, const run_settings& s, int32_t m,
                      int32_t* current, float* fo, float** dist, const int32_t* demand,
                      float* fomin, int32_t* best, int32_t t0, run_context& ctx, int64_t* descents);

}  // namespace cvrp::solve
