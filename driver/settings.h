// The settings of a run, every one built in.  The search procedures take
// them as arguments, so a front end or a test may hand in others.
#pragma once

#include <cstdint>

namespace cvrp {

struct run_settings {
  int32_t n = 50;                 // customers, nodes 1..n (node 0 is the depot)
  int32_t capacity = 160;         // of every truck
  int32_t penalty_weight = 1000;  // objective cost of one unit of load above capacity
  float time_budget = 6 * 50;     // seconds: the integer product 6 x n, as a float
  int32_t first_run = 6;          // runs first_run..last_run, inclusive
  int32_t last_run = 6;
  float initial_temperature = 10000.0f;
  float cooling_factor = 0.7f;  // 0.699999988..., held in single precision
  int32_t moves_per_temperature = 10000;
  int32_t no_improvement_limit = 2000;
  int32_t initial_tenure = static_cast<int32_t>(50 * 0.8);  // n x 0.8 truncated: 40
  int32_t stall_limit = 5;            // zero-change moves in a row before the tenure grows
  int32_t tenure_step = 10;           // added to the tenure each time it grows
  double annealing_share = 1.0 / 60;  // of time_budget, for the annealing of the hybrid method
  int32_t method = 3;                 // 1 annealing, 2 tabu search, 3 hybrid; others: annealing
};

// The seed of a run: 1000 x the run number.
constexpr uint32_t run_seed(int32_t run) { return static_cast<uint32_t>(1000 * run); }

// The settings for n customers and a capacity, the others as built in and
// those formed from n (time_budget, initial_tenure) formed again.
run_settings settings_for(int32_t n, int32_t capacity);

}  // namespace cvrp
