// The instance of a cvrp-solve run, from a VRPLIB file or from a folder
// holding the pair distancia.dat / demanda.dat, held in memory for the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/fast_evaluation.h"
#include "solve/formats/distance_formulas.h"
#include "solve/routes/search_instance.h"
#include "solve/setup/options.h"

namespace cvrp::solve {

struct solve_instance {
  std::string path;     // as given on the command line
  std::string name;     // NAME of a .vrp file, or the folder's name
  std::string comment;  // COMMENT of a .vrp file; "" for a folder
  int32_t n = 0;        // customers, nodes 1..n; node 0 is the depot
  int32_t capacity = 0;
  int32_t vehicles = 0;             // VEHICLES of a .vrp file; 0 when not given
  route_limits limits;              // DISTANCE and SERVICE_TIME of a .vrp file; none for a folder
  std::string distance_rule;        // how the distances came about, in words
  bool integral_distances = false;  // every distance a whole number by construction
  // Distances computed from coordinates: their rule and the points, node 0
  // the depot; no matrix is made for them unless a method needs one
  // (hold_matrix).  distance_formula::matrix: the distances are the data, `dist`.
  distance_formula formula = distance_formula::matrix;
  std::vector<point> points;
  double longest_leg = 0;          // computed distances: the longest (longest_distance)
  std::vector<float> dist;         // (n + 1)^2, row-major [from][to]; empty while not held
  std::vector<float*> rows;        // row pointers into `dist`
  std::vector<int32_t> demand;     // n + 1
  std::vector<int32_t> file_node;  // each node's number in a .vrp file; empty for a folder
  std::vector<double> x, y;        // positions for drawing; empty when the file has none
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
// the line and the problem, and exit status 1.  The distances of a VRPLIB
// file with coordinates are held as a matrix where options.method needs one,
// and for ils where it takes at most options.search_matrix_bytes.  Only
// ils takes a route-duration limit: another method is refused one.
solve_instance load_instance(const solve_options& options);

// Throws a run_failure naming ils where options.method is another method
// and the instance has a route-duration limit: what load_instance refuses,
// for an instance read once and solved by several methods (the module's).
void check_limits_taken(const solve_instance& instance, const solve_options& options);

// Points `rows` into `dist` (when it is held) once `dist`, n and the
// demands are set: what every instance needs before its runs.
void prepare_for_runs(solve_instance& instance);

// True for the methods that read the distances as a matrix: every one but ils.
bool needs_matrix(int32_t method);

// Makes the matrix of an instance whose distances are computed (each
// distance as `distance` gives it) and the copy that the built-in methods'
// fast evaluation reads (`fast_distances`), for the methods that need them.
// Throws a run_failure for more nodes than largest_matrix_dimension, naming
// ils, which takes them.
void hold_matrix(solve_instance& instance, int32_t method);

// Makes the matrix of an instance whose distances are computed, each as
// `distance` gives it.
void make_matrix(solve_instance& instance);

// The distance from node a to node b, from the matrix or computed.
inline float distance(const solve_instance& instance, int32_t a, int32_t b) {
  if (!instance.rows.empty()) return instance.rows[static_cast<size_t>(a)][b];
  return node_distance(instance.formula, instance.points.data(), a, b);
}

// The instance as the route search reads it: the matrix when it is held,
// else the points and their rule.
search_instance search_view(const solve_instance& instance);

// The length of the routes of the route vector `v`: its legs' distances
// added in double precision.  The searches' single-precision running sum
// drifts from it by rounding (0.004 on a length of 5623), so what
// cvrp-solve reports as a distance, a gap or a .sol cost is this sum.
double route_length(const solve_instance& instance, const std::vector<int32_t>& v);

// The durations of the routes of `v` above the route-duration limit,
// summed; 0 without a limit.  A route's duration is its legs added in
// double, as route_length adds them, plus the service time of each of its
// customers.
double routes_duration_excess(const solve_instance& instance, const std::vector<int32_t>& v);

// The instance as perform_run takes it, which needs the matrix held; valid
// while `instance` lives.
run_instance run_view(const solve_instance& instance);

}  // namespace cvrp::solve
