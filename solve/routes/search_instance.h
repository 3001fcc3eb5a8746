// The instance as the route search reads it: a read-only view of arrays
// owned by the caller, shared by all runs.
#pragma once

#include <cstdint>

namespace cvrp::solve {

// Customers 1..n, node 0 the depot; the distances need not be symmetric.
struct search_instance {
  int32_t n = 0;
  const float* const* dist = nullptr;  // dist[from][to], (n + 1) x (n + 1)
  const int32_t* demand = nullptr;     // n + 1 entries, demand[0] unused
  int32_t capacity = 0;
};

// The distance from node a to node b, in double for the sums.
inline double leg(const search_instance& instance, int32_t a, int32_t b) {
  return static_cast<double>(instance.dist[a][b]);
}

}  // namespace cvrp::solve
