#include "solve/setup/duration_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cvrp::solve {

namespace {

// Routes of the plan that drives each truck on to the nearest customer
// whose demand and whose trip back to the depot still fit.
int32_t nearest_neighbour_routes(const solve_instance& instance) {
  const route_limits& limits = instance.limits;
  std::vector<char> served(static_cast<size_t>(instance.n) + 1, 0);
  int32_t left = instance.n, routes = 0;
  while (left > 0) {
    ++routes;
    int32_t at = 0, load = 0, customers = 0;
    double length = 0;
    for (;;) {
      int32_t next = -1;
      float nearest = std::numeric_limits<float>::infinity();
      for (int32_t c = 1; c <= instance.n; ++c) {
        if (served[c] || load + instance.demand[c] > instance.capacity) continue;
        const float d = distance(instance, at, c);
        if (d >= nearest) continue;
        const double back = length + d + static_cast<double>(distance(instance, c, 0));
        if (duration_excess(limits, back, customers + 1) > 0) continue;
        nearest = d;
        next = c;
      }
      if (next < 0) break;
      served[next] = 1;
      --left;
      load += instance.demand[next];
      length += nearest;
      ++customers;
      at = next;
    }
    if (customers == 0) return 0;  // a customer that fits no truck alone: refused elsewhere
  }
  return routes;
}

// Routes of the plan that takes the customers in the order of their angle
// around the depot, each onto the route before while it still fits.
int32_t swept_routes(const solve_instance& instance) {
  const route_limits& limits = instance.limits;
  const point depot = instance.points[0];
  std::vector<std::pair<double, int32_t>> around;
  around.reserve(static_cast<size_t>(instance.n));
  for (int32_t c = 1; c <= instance.n; ++c)
    around.push_back(
        {std::atan2(instance.points[c].y - depot.y, instance.points[c].x - depot.x), c});
  std::sort(around.begin(), around.end());
  int32_t routes = 0, last = 0, load = 0, customers = 0;
  double length = 0;
  for (const auto& [angle, c] : around) {
    const double on = length + static_cast<double>(distance(instance, last, c));
    const bool fits = customers > 0 && load + instance.demand[c] <= instance.capacity &&
                      duration_excess(limits, on + static_cast<double>(distance(instance, c, 0)),
                                      customers + 1) == 0;
    if (fits) {
      length = on;
      load += instance.demand[c];
      ++customers;
    } else {
      ++routes;
      length = static_cast<double>(distance(instance, 0, c));
      load = instance.demand[c];
      customers = 1;
    }
    last = c;
  }
  return routes;
}

}  // namespace

duration_routes routes_for_duration(const solve_instance& instance) {
  const route_limits& limits = instance.limits;
  if (!limits.duration_limited()) return {};
  duration_routes out;
  // At most n: a customer whose service alone exceeds the limit is refused.
  out.at_least = static_cast<int32_t>(std::clamp(
      std::ceil(limits.service_time * instance.n / limits.duration), 1.0, double(instance.n)));
  if (instance.n <= largest_planned_for_duration)
    out.enough = nearest_neighbour_routes(instance);
  else if (!instance.points.empty())
    out.enough = swept_routes(instance);
  return out;
}

}  // namespace cvrp::solve
