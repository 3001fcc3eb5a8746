/*
 * Sorts the customers by angle, rotates that circular order to begin past its widest gap, and cuts
 * it into routes in one pass by load. Distance from the depot plays no part in the cuts: it only
 * reorders customers inside a finished route, so that last step leaves every load unchanged.
 */
#include "solve/search/sweep_start.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cvrp::solve {

namespace {

// One route's customers, in angle order: out by distance from the depot
// through the first half, back through the second.
void order_out_and_back(const search_instance& inst, std::vector<int32_t>& route) {
  const auto radius = [&](int32_t c) { return leg(inst, 0, c); };
  // Rounds down: of five customers, two go out and three come back.
  const auto half = route.begin() + static_cast<std::ptrdiff_t>(route.size() / 2);
  std::stable_sort(route.begin(), half,
                   [&](int32_t a, int32_t b) { return radius(a) < radius(b); });
  std::stable_sort(half, route.end(), [&](int32_t a, int32_t b) { return radius(a) > radius(b); });
}

}  // namespace

std::vector<std::vector<int32_t>> sweep_routes(const search_instance& inst, int32_t routes) {
  if (inst.points == nullptr || inst.n < 1) return {};
  const point depot = inst.points[0];
  std::vector<double> angle(static_cast<size_t>(inst.n) + 1, 0.0);
  for (int32_t c = 1; c <= inst.n; ++c)
    angle[c] = std::atan2(inst.points[c].y - depot.y, inst.points[c].x - depot.x);
  std::vector<int32_t> order(static_cast<size_t>(inst.n));
  std::iota(order.begin(), order.end(), 1);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return angle[a] != angle[b] ? angle[a] < angle[b] : a < b;
  });
  // Start after the widest gap between neighbouring angles, so that no route
  // spans it.
  size_t first = 0;
  // The gap across the wrap from the last angle to the first, which the loop below cannot see; it
  // keeps first at 0 unless a wider one turns up.
  double widest = angle[order.front()] + 2 * std::acos(-1.0) - angle[order.back()];
  for (size_t i = 1; i < order.size(); ++i) {
    const double gap = angle[order[i]] - angle[order[i - 1]];
    if (gap > widest) {
      widest = gap;
      first = i;
    }
  }
  std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end());

  std::vector<std::vector<int32_t>> out;
  int64_t load = 0;
  for (const int32_t c : order) {
    // With capacity 10 and demands 4, 5, 3, the third would make 12, so it opens a new route.
    if (out.empty() || load + inst.demand[c] > inst.capacity) {
      if (static_cast<int32_t>(out.size()) == routes) return {};
      out.emplace_back();
      load = 0;
    }
    out.back().push_back(c);
    load += inst.demand[c];
  }
  for (std::vector<int32_t>& route : out) order_out_and_back(inst, route);
  return out;
}

}  // namespace cvrp::solve
