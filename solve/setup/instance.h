// The instance of a cvrp-solve run, from a VRPLIB file or from a folder
// holding the pair distancia.dat / demanda.dat, held in memory for the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/fast_evaluation.h"
#include "solve/setup/options.h"

namespace cvrp::solve {

struct solve_instance {
  std::string path;     // as given on the command line
  std::string name;     // NAME of a .vrp file, or the folder's name
  std::string comment;  // COMMENT of a .vrp file; "" for a folder
  int32_t n = 0;        // customers, nodes 1..n; node 0 is the depot
  int32_t capacity = 0;
  int32_t vehicles = 0;             // VEHICLES of a .vrp file; 0 when not given
  std::string distance_rule;        // how the distances came about, in words
  bool integral_distances = false;  // every distance a whole number by construction
  std::vector<float> dist;          // (n + 1)^2, row-major [from][to]
  std::vector<float*> rows;         // row pointers into `dist`
  std::vector<int32_t> demand;      // n + 1
  std::vector<int32_t> file_node;   // each node's number in a .vrp file; empty for a folder
  std::vector<double> x, y;         // positions for drawing; empty when the file has none
  // The distances as the fast evaluation reads them, made once for every
  // run on the instance, which share it read-only (run_context::given.distances).
  std::shared_ptr<const distance_copy> fast_distances;
};

// Loads the instance that options.instance names: a folder is read with
// the readers of distancia.dat and demanda.dat (n from options.n or the
// highest customer number in demanda.dat, capacity from options.capacity),
// anything else as a VRPLIB file rounded as options.rounding says.  VRPLIB
// warnings go to standard error as "<file>:<line>: warning: <text>".  A
// file that cannot be read ends the process with one line naming the file,
// the line and the problem, and exit status 1.
solve_instance load_instance(const solve_options& options);

// Points `rows` into `dist` and makes `fast_distances`, once `dist`, n and
// the demands are set: what every instance needs before its runs.
void prepare_for_runs(solve_instance& instance);

// The length of the routes of the route vector `v`: its legs' distances
// added in double precision.  The searches' single-precision running sum
// drifts from it by rounding (0.004 on a length of 5623), so what
// cvrp-solve reports as a distance, a gap or a .sol cost is this sum.
double route_length(const solve_instance& instance, const std::vector<int32_t>& v);

// The instance as perform_run takes it; valid while `instance` lives.
run_instance run_view(const solve_instance& instance);

}  // namespace cvrp::solve
