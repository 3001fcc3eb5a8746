// The longest distance between two nodes of an instance, without a scan of
// every pair where the distances come from points in the plane.
#pragma once

#include <vector>

#include "solve/formats/distance_formulas.h"

namespace cvrp::solve {

// The largest distance by `formula` between two of `points` (0 for fewer
// than two).  Planar rules: the farthest pair is among the vertices of
// the points' convex hull, found in O(n log n) and then every pair of
// vertices up to 20000 of them (beyond that, twice the longest distance
// from one vertex, a bound).  GEO: every pair up to 10001 points, beyond
// that the half circumference, a bound.
double longest_distance(distance_formula formula, const std::vector<point>& points);

}  // namespace cvrp::solve
