// The route search as the method of a cvrp-solve run: the run's frame (the
// placement, the report, the results line) is the built-in program's, with
// the distances read from the route search's instance, so that no matrix
// is needed; in between the route search takes the run's vectors, its
// budgets and its stop checks, logs its new bests in fo_BT.out and hands
// back the best.
#pragma once

#include <cstdint>
#include <memory>

#include "data/run_context.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// How a run uses the route search, beyond its settings.
struct route_method {
  // The instance's granular neighbourhoods, shared by every run on it.
  std::shared_ptr<const neighbour_lists> neighbours;
  int64_t max_iterations = 0;  // ruin-and-recreate iterations; 0: the time budget alone
  bool from_start = false;     // start from the run's vector (--initial); else a start of its own
  bool setup_notes = false;    // a large instance's start is said on standard error
  int32_t fewest_routes = 0;   // the fewest trucks that the demands need; 0: by their total
};

// Runs the route search on the run's vectors: starts from `current` when
// method.from_start, stops at s.time_budget, at method.max_iterations or
// when run_must_end says so (both counted from t0); leaves the best
// solution in `best` and `current`, its objective in *fomin and *fo, logs
// each new best in fo_BT.out (seconds, objective, the iteration) and counts
// its iterations and moves evaluated in ctx and its local-search descents in
// *descents.
void run_route_search(const search_instance& instance, const route_method& method,
                      const run_settings& s, int32_t m, int32_t* current, float* fo, float* fomin,
                      int32_t* best, int32_t t0, run_context& ctx, int64_t* descents);

// One run of the route search in the frame of perform_run (driver/run.h):
// the same console lines, placement, report and results line, for an
// instance in memory whose distances `instance` gives; options.instance
// and the tabu hooks are not used.  The run's clock starts at t0, which may
// lie before the call (a budget that counts the set-up too).
run_outcome perform_route_run(const search_instance& instance, const route_method& method,
                              const run_settings& s, int32_t run, const run_options& options,
                              int32_t t0, run_context& ctx, int64_t* descents);

// The objective of route vector v (m entries) as objective() gives it for
// the matrix: its legs summed in single precision in vector order, plus
// the penalty of its excess.
float vector_objective(const search_instance& instance, int32_t m, const int32_t* v,
                       int32_t penalty_weight);

// Its legs alone, summed so.
float vector_distance(const search_instance& instance, int32_t m, const int32_t* v);

}  // namespace cvrp::solve
