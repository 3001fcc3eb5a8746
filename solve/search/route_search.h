// The route-based search engine: a local search over granular
// neighbourhoods, perturbed by ruin and recreate (string removals, greedy
// reinsertion with blinks) under simulated-annealing acceptance.  One call
// is one run; several runs may run at once on threads, sharing only the
// instance and the neighbour lists, which they read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solve/search/neighbour_lists.h"
#include "solve/search/search_instance.h"

namespace cvrp::solve {

// What one run may do, and the tuned parameters of the method.
struct search_settings {
  int32_t routes = 0;      // at most this many routes (>= the fewest trucks); some may stay empty
  uint32_t seed = 0;       // the run's only source of randomness
  double time_budget = 0;  // seconds: the schedule's horizon and the run's end (max_iterations 0)
  int64_t max_iterations =
      0;  // > 0: ruin-and-recreate iterations; the run is then machine-independent
  int32_t penalty_weight =
      1000;  // objective weight per unit of overload, to rank infeasible answers

  // Ruin: about `average_removed` customers a time, in strings of at most
  // `max_string_length` consecutive customers (scaled down to short routes).
  double average_removed = 10;
  int32_t max_string_length = 10;
  double blink_rate = 0.01;  // chance that recreate skips a candidate position
  // Annealing: the temperature falls geometrically from start to end, both
  // a multiple of the mean distance of a customer to its neighbours.
  double start_temperature = 0.1;
  double end_temperature = 0.001;
  // Capacity: the local search and recreate price an overload at a weight
  // that adapts, so that about `feasible_target` of the solutions after the
  // local search are feasible; it is checked every `penalty_period` iterations.
  double feasible_target = 0.5;
  int32_t penalty_period = 100;
};

// How the run reports and is stopped; every member may be empty.
struct search_callbacks {
  std::function<double()> elapsed;  // seconds of run time so far (empty: the run's own clock)
  std::function<bool()> must_stop;  // checked once an iteration and every 256 moves of a descent
  // Each new best feasible solution, in time order: run seconds and its route vector.
  std::function<void(double seconds, const std::vector<int32_t>& route_vector)> new_best;
  // After each ruin-and-recreate iteration: the iterations done so far.
  std::function<void(int64_t iterations)> iteration_done;
};

// What one run found.
struct search_outcome {
  std::vector<int32_t> best;    // route vector: n + routes + 1 entries, zeros at both ends
  double distance = 0;          // its length, legs summed in double
  bool feasible = false;        // no route above capacity
  int64_t iterations = 0;       // ruin-and-recreate iterations done
  int64_t moves_evaluated = 0;  // local-search moves priced
  int64_t descents = 0;         // local searches run to a local optimum
  double best_seconds = 0;      // run time at which `best` was found
  bool stopped = false;         // must_stop ended the run
};

// One run from `initial` (a route vector of settings.routes routes or more,
// honoured as the start), or from a solution of its own when `initial` is
// empty.  The answer is the best feasible solution found; when none was, the
// one least bad by distance + penalty_weight x overload, with feasible false.
// The answer has max(settings.routes, the routes of `initial`) routes.
search_outcome route_search(const search_instance& instance, const neighbour_lists& neighbours,
                            const search_settings& settings, const std::vector<int32_t>& initial,
                            const search_callbacks& callbacks);

}  // namespace cvrp::solve
