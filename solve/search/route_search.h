// The route-based search engine: a local search over granular
// neighbourhoods, perturbed by ruin and recreate (string removals, greedy
// reinsertion with blinks) under simulated-annealing acceptance.  One call
// is one run; several runs may run at once on threads, sharing only the
// instance and the neighbour lists, which they read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solve/routes/gain_check.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// What one run may do, and the tuned parameters of the method.
struct search_settings {
  int32_t routes = 0;  // at most this many routes (>= the fewest trucks); some may stay empty
  uint32_t seed = 0;   // the run's only source of randomness
  // Seconds: the run's end, and the schedule's horizon when max_iterations
  // is 0; with max_iterations, 0 means no time budget.
  double time_budget = 0;
  // > 0: ruin-and-recreate iterations bound the run and its schedule instead
  // of the time, and the run is the same on any machine.
  int64_t max_iterations = 0;
  // Objective weight per unit of overload, to rank infeasible answers when
  // nothing feasible was found (the search's own weight adapts, see below).
  int32_t penalty_weight = 1000;
  // The fewest routes that the demands need (a lower bound); 0: their
  // total over the capacity, rounded up.
  int32_t fewest_routes = 0;

  // The tuned parameters (X instances of 100 to 1000 customers, 30-60 s):
  // Ruin: about `average_removed` customers a time (20 beat 5, 10 and 30),
  // in strings of at most `max_string_length` consecutive customers (scaled
  // down to short routes), or of `long_string_share` of a mean route where
  // that is longer (up to 4/3 of average_removed less one, so that a ruin
  // still cuts two routes half the time).  Measured on 7,000 customers of
  // 58 a route at 600 s, seeds 1-2: 0.47-0.50% at 0.4 of a route,
  // 0.54-0.65% at 0.5, against 0.84-1.03% with strings of 10; on 4,000 of
  // 87 a route the seeds spread more (0.68-1.16%) than any setting moved
  // them, and 0.5 of a route without the bound lost (1.02-1.07%).  0.5 of
  // a route lost on 1,000 customers of 23 (0.34-0.64% against 0.31-0.49%):
  // 0.4 leaves routes of up to 25 as they were.
  double average_removed = 20;
  int32_t max_string_length = 10;
  double long_string_share = 0.4;
  double blink_rate = 0.01;  // chance that recreate skips a candidate position
  // Annealing: the temperature falls geometrically from start to end, both
  // multiples of the mean distance of a customer to its neighbours (2 beat
  // 0.1, 0.5 and 5; 1 and 4 within the noise).
  double start_temperature = 2;
  double end_temperature = 0.02;
  // From `few_ruins_from` customers a customer is ruined a few hundred
  // times in a run, not thousands, and the search changes in three ways,
  // each measured on 3,000-20,000 customers.  First, the temperature
  // reaches its end by `cooled_by` of the budget and is held there for the
  // rest, so that a good answer comes early.  (Seeds 1-2: the best at half
  // the budget 0.15-0.36 points above the end against 0.37-0.72, the ends
  // 0.0-0.1 points worse, within the seeds' spread; on 670 and 1,001
  // customers it lost 0.05 and 0.25 points at the end, over three runs.)
  double cooled_by = 0.7;
  int32_t few_ruins_from = 2000;
  // Second, after the start's descent, while the solution uses more
  // routes than the demands need, routes are emptied into the others
  // (route_elimination.h) within this share of the budget (of its time, or
  // of its iterations).  Where the demands leave little room for the
  // fewest routes (X instances of 200 and 670 customers) a try runs for
  // thousands of iterations and fails: a small share keeps that cheap.
  // Below few_ruins_from the annealing has the iterations to close a spare
  // route itself, and X instances of 439-1001 customers measured nothing
  // better with it (X-n1001-k43 at 300 s: 0.45-0.69% against 0.31-0.49%,
  // within its spread).
  double elimination_share = 0.01;
  // Third, where the demands need at most `keep_fewest_routes_up_to`
  // routes, once the current solution uses the fewest routes no candidate
  // with a route more is accepted.  On full
  // routes recreate opens a route for a string that fits nowhere near, the
  // hot annealing takes the roomier solution, and nothing closes the route
  // again; with few routes, a route more costs a percent or more of the
  // length.  (4,000 customers in 46 routes: 2 of 2 runs kept 47 and ended
  // 1.7-2.0% above the best known; with the rule five seeds ended at 46,
  // 0.62-0.76%.  But 7,000 customers in 120 routes, filled to 99.9%, lost
  // with it: 0.79% against 0.67% over five seeds, as it turns many
  // candidates away.)
  int32_t keep_fewest_routes_up_to = 100;
  // Capacity: the local search and recreate price an overload at a weight
  // that adapts, so that about `feasible_target` of the solutions after the
  // local search are feasible (all of them until one is); it is checked every
  // `penalty_period` iterations.  (0.95: the weight grows while fewer than
  // nine in ten are feasible.  With the rule below, 120 s on the Belgium
  // instances of 3,000-10,000 customers: 0.44-2.6% against 0.69-3.0% at 0.9.)
  double feasible_target = 0.95;
  int32_t penalty_period = 100;
  // Whether a candidate with more overload than the current solution may be
  // accepted.  It may not: the search crosses overload inside a descent and
  // recreate, but the current solution never gains any, so once it is
  // feasible every accepted candidate is feasible and a candidate better than
  // the best is a new best.  Otherwise, above a few thousand customers, the
  // current solution drifts into overload in one region after another, none
  // of which a local step undoes, and while it is overloaded anywhere no
  // candidate is a new best (measured: whole minutes without one, the current
  // solution 4% shorter than the best with eight routes overloaded; 120 s on
  // the Belgium instances, 0.44-2.6% against 0.70-3.6% with growth allowed;
  // X-n439-k37 and X-n670-k130 at 120 s, 0.03-0.12% and 0.18-0.27% against
  // 0.13-0.31% and 0.25-0.31%, X-n1001-k43 at 300 s 0.42-0.54% against
  // 0.54-0.68%).
  bool overload_may_grow = false;
  // After a change the descent wakes the customers at its joins (false) or
  // every customer of the changed routes (true: a true local optimum, but a
  // third of the iterations a second and worse gaps at 400-1000 customers).
  bool wake_whole_routes = false;
  // With wake_whole_routes false: also wake the customers whose neighbour
  // lists hold a join (measured: half the iterations, worse gaps).
  bool wake_listers = false;
  // The descent also tries SWAP* (measured: 1001 customers at 30 s, 1.08%
  // against 1.39-1.53% without, at 30% fewer iterations a second).
  bool swap_star = true;
  // From this many customers SWAP* prices a customer's places in a route
  // only beside its neighbours there, not along the whole route (measured,
  // 120 s: the Belgium instances of 3,000-10,000 customers 0.24-2.27%
  // against 0.44-2.83%, up to 1.5 times the iterations on long routes; but
  // X instances of 439-1001 customers, 30 s: 0.05-1.20% against 0.10-0.99%).
  // Above largest_whole_scan customers always.
  int32_t near_gaps_from = 2000;
  // From few_ruins_from customers, where a mean route holds at most
  // `long_swaps_up_to` customers (0: nowhere), swaps also exchange strings
  // of 3 (1-3 up to 3-3).  Routes of 15-29 customers were 99.8% full and
  // more on the instances measured, where a customer changes routes only
  // against a load like its own; but strings of 3 cost a fifth to a
  // quarter of the iterations there and gained nothing that held.  300-600
  // s, one core each, on routes of 15, 17 and 21 customers: by the engine
  // alone, seeds 1-11, 1-3 and 1-8, 0.27%, 0.32% and 0.36% against 0.32%,
  // 0.34% and 0.39%; by cvrp-solve, six runs a side from five sittings,
  // 0.32%, 0.31% and 0.39% against 0.30%, 0.34% and 0.36%.  On 87 a route
  // they lost (0.89-1.07% against 0.68%), and strings of 2 and 3 also put
  // in reversed cost 40% of the iterations and lost.
  int32_t long_swaps_up_to = 0;
  // From this many customers the descent also tries ejection chains
  // (try_ejections): a customer's relocation that would shorten the routes
  // but that the load forbids, made with a customer of the full route moved
  // on, into the room the first one left or to a route with room.  On the
  // instances measured (3,000-20,000 customers, best known routes 98.5-99.98%
  // full), side by side at 300-900 s, 8 of 10 pairs of runs gained 0.06-0.37
  // points and two lost 0.005 and 0.07, at 0.6-1.0 times the iterations:
  // routes of 15-29 customers 0.25-0.36% against 0.24-0.43%, of 58 0.36-0.53%
  // against 0.63-0.72%, of 87 0.66% against 0.60-1.03%.  Cycles of three
  // routes (a customer of the third into the room the first one left) made
  // 14% fewer iterations and did not gain (routes of 15, seeds 1-7: 0.262%
  // against 0.250%).  Not measured below 2,000 customers.
  int32_t ejections_from = 2000;
  // Every move a descent applies checked against its routes walked afresh
  // (gain_check.h): Debug builds and the engine's tests.
  bool check_gains = check_gains_by_default;
};

// How the run reports and is stopped; every member may be empty.
struct search_callbacks {
  std::function<double()> elapsed;  // seconds of run time so far (empty: the run's own clock)
  std::function<bool()> must_stop;  // checked once an iteration and every 256 moves of a descent
  // Each new best feasible solution, in time order: run seconds and its route vector.
  std::function<void(double seconds, const std::vector<int32_t>& route_vector)> new_best;
  // Once a start is made, before its descent: which ("sweep", "insertion
  // start"), its routes with a customer and whether it is feasible.
  std::function<void(const char* start, int32_t routes_used, bool feasible)> start_made;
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
