// The instance as the route search reads it: a read-only view of arrays
// owned by the caller, shared by all runs.
#pragma once

#include <cstdint>

#include "solve/formats/distance_formulas.h"
#include "solve/formats/route_limits.h"

namespace cvrp::solve {

// Customers 1..n, node 0 the depot; the distances need not be symmetric.
// They are a matrix, or computed from points by a rule as each is needed
// (the same single-precision value that the rule's matrix holds).
struct search_instance {
  int32_t n = 0;
  const float* const* dist = nullptr;  // dist[from][to], (n + 1) x (n + 1); nullptr: computed
  const int32_t* demand = nullptr;     // n + 1 entries, demand[0] unused
  int32_t capacity = 0;
  const point* points = nullptr;  // n + 1 points when `dist` is nullptr
  distance_formula formula = distance_formula::matrix;
  route_limits limits = {};  // none unless the instance has them
};

// The distance from node a to node b, in single precision.
inline float leg_value(const search_instance& instance, int32_t a, int32_t b) {
  if (instance.dist != nullptr) return instance.dist[a][b];
  // The usual rule in line: a call through the rules' switch costs about
  // as much as the formula.
  if (instance.formula == distance_formula::euc_nearest)
    return a == b ? 0.0f : euc_nearest_distance(instance.points[a], instance.points[b]);
  return node_distance(instance.formula, instance.points, a, b);
}

// The distance from node a to node b, in double for the sums.
inline double leg(const search_instance& instance, int32_t a, int32_t b) {
  return static_cast<double>(leg_value(instance, a, b));
}

// What going from a to b by way of c adds to the leg from a to b.
inline double detour_via(const search_instance& instance, int32_t a, int32_t c, int32_t b) {
  return leg(instance, a, c) + leg(instance, c, b) - leg(instance, a, b);
}

}  // namespace cvrp::solve
