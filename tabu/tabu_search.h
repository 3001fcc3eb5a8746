// Tabu search over the swap neighbourhood of the route vector, with
// aspiration, a tenure that grows on plateaus of zero-change moves, and
// restarts from the best solution after no_improvement_limit iterations
// without a new best.  The time limit is tested only at a restart.
#pragma once

#include <cstdint>

#include "data/run_context.h"
#include "tabu/swap_scan.h"
#include "tabu/tabu_list.h"

namespace cvrp {

struct fast_scan;

// Scans every swap (i, j), 1 <= i < j <= m - 2, of two different values and
// leaves in *delta the smallest move delta of an admissible one, in *no1 and
// *no2 its positions (the first in scan order on ties).  A pair recorded in
// the list, in either order, is admissible only when fo + its delta is
// strictly below fomin.  With nothing admissible *delta is
// no_admissible_move and *no1, *no2 are left alone.  `current` is left as it
// was found.  Without `fast` every pair is swapped and evaluated in full (the
// reference); with it (tabu/fast_scan.h, started on the same instance, its
// index mirroring the list at `head`) the same result comes from the fast
// evaluation.
void best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m, int32_t* current, float fo,
                    float** dist, int32_t penalty_weight, int32_t capacity, const int32_t* demand,
                    float fomin, tabu_entry* const* head, fast_scan* fast = nullptr);

// Runs the search from `current` and *fo until its first restart at which
// the run clock (seconds since t0) is not below time_limit.  Keeps *fomin
// and `best`, logs each new best in fo_BT.out and prints every iteration.
// On return `current` equals `best` and *fo equals *fomin.  `ctx` is the
// run's console, output folder and generator; it may add a restart budget
// or a request to stop, publish the progress, and choose the reference
// evaluation, and it counts the iterations and restarts.  With nullptr the
// search prints on standard output, writes in the working directory and
// draws from a generator of its own, unseeded.
// The sixteen leading arguments keep this order and these types on purpose:
// other callers of the procedure rely on them as they are, so whatever a
// front end adds goes into the trailing context.
void tabu_search(float time_limit, int32_t no_improvement_limit, int32_t initial_tenure, int32_t m,
                 int32_t* current, float* fo, float** dist, int32_t n, int32_t penalty_weight,
                 int32_t capacity, const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                 int32_t stall_limit, int32_t tenure_step, run_context* ctx);

}  // namespace cvrp
