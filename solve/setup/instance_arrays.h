// An instance made in memory by a caller (the Python module) from its
// demands, capacity and either a distance matrix or coordinates, checked as
// the VRPLIB reader checks a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/formats/vrplib_types.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

struct instance_arrays {
  std::string name = "instance";  // for messages and summaries
  std::vector<int64_t> demands;   // every node's, the depot's too (not used)
  int64_t capacity = 0;
  std::vector<std::vector<double>> distances;    // square [from][to]; empty: from the coordinates
  std::vector<std::vector<double>> coordinates;  // one (x, y) per node; may be empty with distances
  int64_t depot = 0;                             // the depot's index in the arrays
  distance_rounding rounding = distance_rounding::nearest;  // of distances from coordinates
  route_limits limits;  // a route-duration limit and service time, as DISTANCE and SERVICE_TIME
};

// The instance of the arrays, the depot made node 0 and the other nodes
// 1..n in the arrays' order, as the reader numbers a file's.  Distances
// from coordinates are EUC_2D's, rounded as `rounding` says, computed as
// the reader computes them; a matrix is rounded once to single precision.
// Throws a run_failure "<name>: <problem>" for fewer than two nodes or more
// than the reader takes, a capacity or demand outside 1..2^31-1 (demands
// from 0), a depot outside the arrays, customers' demands that total 0 (as
// cvrp-solve refuses a file's), neither distances nor coordinates, a matrix
// that is not square of the demands' size, a distance that is negative or
// not finite in single precision, or coordinates that are not pairs of
// finite numbers, one per node, and for a duration limit that is not
// above 0 or a service time that is negative or not finite.
solve_instance instance_from_arrays(const instance_arrays& arrays);

}  // namespace cvrp::solve
