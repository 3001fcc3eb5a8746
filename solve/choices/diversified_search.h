// The tabu search for the whole time budget: run in rounds of one restart
// period each, and when rounds in a row have found no new best, the best
// solution is perturbed by random swaps before the next round, so that the
// search goes on from somewhere new instead of returning to the same best.
// Used by the front end's tuned runs, handed to the run as its tabu method
// (driver/run.h); the built-in program runs tabu_search.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp::solve {

// Swaps `swaps` random pairs of positions 1..m - 2 holding different values,
// drawn from the run's generator as the annealing draws its moves.  Does
// nothing when every interior position holds the same value.
void perturb_route_vector(int32_t m, int32_t* v, int32_t swaps, run_context& ctx);

// tabu_search's arguments, and: after `stalled_rounds` rounds in a row
// without a new best, `swaps` random swaps of the best solution start the
// next round.  A round is one call of tabu_search up to its first restart;
// the run ends at the first round's end where the clock is not below
// time_limit, or the context's restart budget (counted over all rounds) is
// spent, or a stop is requested, or no move is admissible.  *fomin and
// `best` are the best of all rounds; fo_BT.out logs every new best of the
// run in time order.  On return `current` equals `best` and *fo is *fomin.
void diversified_tabu_search(float time_limit, int32_t no_improvement_limit, int32_t initial_tenure,
                             int32_t m, int32_t* current, float* fo, float** dist, int32_t n,
                             int32_t penalty_weight, int32_t capacity, const int32_t* demand,
                             float* fomin, int32_t* best, int32_t t0, int32_t stall_limit,
                             int32_t tenure_step, int32_t stalled_rounds, int32_t swaps,
                             run_context& ctx);

}  // namespace cvrp::solve
