// What the module returns for a run: the best routes, their length and
// objective, the work done, the new bests over time and the settings used.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::python {

struct run_settings_used {
  std::string method;
  double time = 0;  // the budget, as the run held it (single precision)
  uint32_t seed = 0;
  int32_t run = 0;
  int64_t max_cycles = 0;  // 0: none
  int64_t max_restarts = 0;
  int64_t max_iterations = 0;  // of ils
  int32_t routes = 0;          // in the route vector
  int32_t penalty = 0;
  bool classic = false;
  double deadline = -1;  // seconds; negative: none
  std::string start;     // where the starting solution came from; "": a random placement
};

struct py_result {
  std::vector<std::vector<int32_t>> routes;  // the non-empty routes, customers 1..n
  double distance = 0;                       // the routes' length summed in double
  double objective = 0;                      // the searches' single-precision objective
  bool feasible = false;
  int32_t excess = 0;          // load above capacity
  double duration_excess = 0;  // the routes' durations above the limit, summed
  int32_t trucks = 0;
  int32_t min_trucks = 0;
  double seconds = 0;
  double time_to_best = 0;
  std::vector<std::pair<double, double>> history;  // (seconds, objective) of each new best
  int64_t moves = 0, cycles = 0, iterations = 0, restarts = 0;
  bool interrupted = false;
  bool deadline_reached = false;
  run_settings_used settings;
  std::vector<int32_t> best;  // the route vector, for write_sol
  bool integral = false;      // whole-number distances: write_sol's Cost without decimals
};

// The result of a run whose files are in `folder`: its history is read
// back from the progress logs there (fo_SA.out, fo_BT.out, those present),
// every line in time order, the annealing's first at equal times, each
// objective as the logs round it (two decimals).
py_result result_of(const solve::solve_instance& instance, const solve::solve_run_request& request,
                    const solve::solve_run_result& run, int32_t run_number,
                    const std::string& folder);

// The .sol text of the result, as cvrp-solve --sol writes it.
std::string sol_text(const py_result& result);

}  // namespace cvrp::python
