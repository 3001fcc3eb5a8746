/*
 * Reduces points in the plane to their convex hull and compares the hull's entries pair by pair;
 * for other rules it compares the points themselves. Each path has a size limit, past which the
 * quadratic scan gives way to a cheaper estimate that can exceed the true longest distance.
 */
#include "solve/setup/longest_distance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cvrp::solve {

namespace {

constexpr size_t largest_vertex_scan = 20000;
constexpr size_t largest_geo_scan = 10001;

double cross(point o, point a, point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain.  Points on an edge stay in the hull: a rounding
// rule can give a point on an edge the same distance as a corner.
std::vector<point> convex_hull(std::vector<point> p) {
  std::sort(p.begin(), p.end(),
            [](point a, point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  p.erase(
      std::unique(p.begin(), p.end(), [](point a, point b) { return a.x == b.x && a.y == b.y; }),
      p.end());
  // A single distinct point must leave here: the code below would drop it as the closing point and
  // return an empty hull.
  if (p.size() < 3) return p;
  std::vector<point> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) < 0) --k;
    hull[k++] = p[i];
  }
  // i-- runs before the body, so this starts at the second-last point; lower stops the pops from
  // eating into the finished lower chain.
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) < 0) --k;
    hull[k++] = p[i];
  }
  // The upper chain ends by pushing p[0] again, so the last entry goes. Three points on a line
  // leave four entries, the middle one twice.
  hull.resize(k - 1);
  return hull;
}

double farthest_pair(distance_formula formula, const std::vector<point>& p) {
  double longest = 0;
  for (size_t a = 0; a < p.size(); ++a)
    for (size_t b = a + 1; b < p.size(); ++b)
      longest = std::max(longest, static_cast<double>(formula_distance(formula, p[a], p[b])));
  return longest;
}

}  // namespace

double longest_distance(distance_formula formula, const std::vector<point>& points) {
  if (points.size() < 2) return 0;
  if (!is_planar(formula)) {
    if (points.size() <= largest_geo_scan) return farthest_pair(formula, points);
    return std::floor(detail::geo_radius * std::acos(-1.0) + 1.0);
  }
  const std::vector<point> hull = convex_hull(points);
  if (hull.size() <= largest_vertex_scan) return farthest_pair(formula, hull);
  double from_first = 0;
  for (const point& q : hull)
    from_first = std::max(from_first, static_cast<double>(formula_distance(formula, hull[0], q)));
  return 2 * from_first;
}

}  // namespace cvrp::solve
