// What the VRPLIB reader produces and how its parts speak to each other: the
// instance as read, the rounding of computed distances, and a message tied
// to a line of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/formats/distance_formulas.h"
#include "solve/formats/route_limits.h"

namespace cvrp::solve {

// The largest DIMENSION whose distances are held as a matrix for the
// built-in methods (10000 customers and the depot): the (n + 1)^2
// single-precision matrix takes 400 MB at this size, and a tabu iteration
// scans every pair of positions, so a larger instance would exhaust the
// memory of an ordinary machine or never finish an iteration in useful time.
// ils computes distances from coordinates as it needs them and reads an
// EXPLICIT matrix in place, so it takes larger instances.
constexpr int32_t largest_matrix_dimension = 10001;

// The largest DIMENSION read at all: ten million customers and the depot.
// Their route vector and every per-customer array stay within 32-bit
// indices, and a run's memory, O(n k), within a large machine's.
constexpr int32_t largest_dimension = 10000001;

// The bytes of memory this machine has, for refusing up front a matrix
// that could never be held.
int64_t machine_memory_bytes();

// The bytes an (n + 1)^2 single-precision matrix needs with its row pointers.
int64_t matrix_bytes(int64_t dimension);

// How distances computed from coordinates are rounded.
enum class distance_rounding {
  nearest,  // as VRPLIB says: EUC_2D to the nearest integer, CEIL_2D up, FLOOR_2D down
  none,     // unrounded: the double-precision distance rounded once to float
};

struct vrplib_instance {
  std::string name;
  std::string comment;
  int32_t n = 0;  // customers; DIMENSION - 1
  int32_t capacity = 0;
  int32_t vehicles = 0;             // VEHICLES, 0 when the file does not give it
  route_limits limits;              // DISTANCE and SERVICE_TIME
  std::string edge_weight_type;     // EUC_2D, CEIL_2D, FLOOR_2D, GEO, ATT or EXPLICIT
  std::string distance_rule;        // how the distances came about, in words
  bool integral_distances = false;  // every distance a whole number by construction
  // Computed distances: the rule and the points it computes them from, depot
  // first (no matrix is made).  EXPLICIT: distance_formula::matrix, `dist`.
  distance_formula formula = distance_formula::matrix;
  std::vector<point> points;
  std::vector<float> dist;         // EXPLICIT: (n + 1)^2, row-major [from][to]; else empty
  std::vector<int32_t> demand;     // n + 1; the depot's is the file's value
  std::vector<int32_t> file_node;  // n + 1: each node's number in the file
  // Positions for drawing: DISPLAY_DATA_SECTION when given, else
  // NODE_COORD_SECTION; both empty when the file has neither.
  std::vector<double> x;
  std::vector<double> y;
};

// A warning about the file, at a 1-based line.
struct vrplib_message {
  int32_t line = 0;
  std::string text;
};

}  // namespace cvrp::solve
