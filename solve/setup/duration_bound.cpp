#include "solve/setup/duration_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cvrp::solve {

int32_t fewest_routes_by_duration(const solve_instance& instance) {
  const route_limits& limits = instance.limits;
  if (!limits.duration_limited()) return 0;
  double needed = limits.service_time * instance.n;
  if (instance.n <= largest_scanned_for_duration) {
    for (int32_t c = 1; c <= instance.n; ++c) {
      float cheapest = std::numeric_limits<float>::infinity();
      for (int32_t from = 0; from <= instance.n; ++from)
        if (from != c) cheapest = std::min(cheapest, distance(instance, from, c));
      needed += static_cast<double>(cheapest);
    }
  }
  return static_cast<int32_t>(std::max(1.0, std::ceil(needed / limits.duration)));
}

}  // namespace cvrp::solve
