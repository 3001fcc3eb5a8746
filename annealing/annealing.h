// Simulated annealing with reheating cooling cycles: cycle k cools from
// initial_temperature / k down to 0.1, level by level, and the annealing
// runs whole cycles until one ends at or after time_limit seconds of the run.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// The stop temperature of every cooling cycle, compared in double precision.
constexpr double final_temperature = 0.1;

// The number of temperature levels of cycle k: the values T, starting at
// initial_temperature / k and multiplied by cooling_factor after each level
// (rounded to single precision at each step), that are above 0.1.
int32_t levels_in_cycle(float initial_temperature, float cooling_factor, int64_t k);

// Improves `current` in place by random swaps judged by the Metropolis rule,
// keeping *fo up to date; every new best goes into *fomin and `best`, onto
// the console ("Fomin = %f\n") and into fo_SA.out.  time_limit is absolute,
// in seconds since t0, and is tested only after a whole cooling cycle.
// Only the Debug build's checks read `n`.  `ctx` is the run's console,
// output folder and generator; it may add a cycle budget or a request to
// stop, publish the progress, and choose the reference evaluation (the same
// run, slower), and it counts the moves and cycles.  With nullptr the annealing prints on
// standard output, writes in the working directory and draws from a
// generator of its own, unseeded.
// The fifteen leading arguments keep this order and these types on purpose:
// other callers of the procedure rely on them as they are, so whatever a
// front end adds goes into the trailing context.
void simulated_annealing(float time_limit, float initial_temperature, float cooling_factor,
                         int32_t moves_per_temperature, int32_t m, int32_t* current, float* fo,
                         float** dist, int32_t n, int32_t penalty_weight, int32_t capacity,
                         const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                         run_context* ctx);

}  // namespace cvrp
