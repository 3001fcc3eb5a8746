// The distances that VRPLIB computes from coordinates, one inline procedure
// per rule, so that the reader's matrix and a search that computes each
// distance when it needs it give the same single-precision value.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cvrp::solve {

// How a distance comes about: read from a matrix, or computed from two
// points by one of VRPLIB's types, rounded as the type says or not at all.
enum class distance_formula : uint8_t {
  matrix,
  euc_nearest,  // EUC_2D: the Euclidean distance to the nearest integer
  euc_ceil,     // CEIL_2D
  euc_floor,    // FLOOR_2D
  euc_exact,    // EUC_2D, CEIL_2D, FLOOR_2D unrounded
  att,          // TSPLIB's pseudo-Euclidean distance, rounded up
  att_exact,
  geo,  // TSPLIB's great-circle km, truncated after adding 1
  geo_exact,
};

struct point {
  double x = 0, y = 0;
};

namespace detail {

// TSPLIB's constants for GEO, as its definition gives them.
constexpr double geo_pi = 3.141592;
constexpr double geo_radius = 6378.388;

// DDD.MM in radians: the whole degrees, and the fraction read as minutes.
inline double geo_radians(double ddd_mm) {
  const double degrees = std::trunc(ddd_mm);  // C's (int) cast, toward zero
  const double minutes = ddd_mm - degrees;
  return geo_pi * (degrees + 5.0 * minutes / 3.0) / 180.0;
}

inline double geo_distance(bool rounded, point a, point b) {
  const double lat_a = geo_radians(a.x), lon_a = geo_radians(a.y);
  const double lat_b = geo_radians(b.x), lon_b = geo_radians(b.y);
  const double q1 = std::cos(lon_a - lon_b);
  const double q2 = std::cos(lat_a - lat_b);
  const double q3 = std::cos(lat_a + lat_b);
  // The argument can pass 1 by a rounding error for near points; acos would
  // then give NaN where the distance is 0.
  const double c = std::clamp(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3), -1.0, 1.0);
  const double d = geo_radius * std::acos(c);
  return rounded ? std::floor(d + 1.0) : d;  // (int) of a positive value
}

inline double att_distance(bool rounded, double dx, double dy) {
  const double r = std::sqrt((dx * dx + dy * dy) / 10.0);
  if (!rounded) return r;
  const double t = std::floor(r + 0.5);  // nint
  return t < r ? t + 1.0 : t;
}

}  // namespace detail

// EUC_2D to the nearest integer, VRPLIB's usual rule: its nint(d) is
// (int)(d + 0.5), d never negative.  Apart so that the search can inline it.
inline float euc_nearest_distance(point a, point b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<float>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// The distance from a to b by `formula` (not matrix), in double precision,
// rounded as the rule says, then rounded once to single precision.  The
// formulas are symmetric to the bit (a difference only changes sign, and
// cos is even).
inline float formula_distance(distance_formula formula, point a, point b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  switch (formula) {
    case distance_formula::euc_nearest: return euc_nearest_distance(a, b);
    case distance_formula::euc_ceil:
      return static_cast<float>(std::ceil(std::sqrt(dx * dx + dy * dy)));
    case distance_formula::euc_floor:
      return static_cast<float>(std::floor(std::sqrt(dx * dx + dy * dy)));
    case distance_formula::euc_exact: return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    case distance_formula::att: return static_cast<float>(detail::att_distance(true, dx, dy));
    case distance_formula::att_exact:
      return static_cast<float>(detail::att_distance(false, dx, dy));
    case distance_formula::geo: return static_cast<float>(detail::geo_distance(true, a, b));
    case distance_formula::geo_exact: return static_cast<float>(detail::geo_distance(false, a, b));
    case distance_formula::matrix: break;
  }
  return 0.0f;
}

// The distance between two nodes of one instance: 0 from a node to itself
// (GEO's rule gives 1 there, and no leg joins a node to itself), else the
// rule's distance.
inline float node_distance(distance_formula formula, const point* points, int32_t a, int32_t b) {
  if (a == b) return 0.0f;
  return formula_distance(formula, points[a], points[b]);
}

// True for the rules whose distance grows with the Euclidean distance of
// the points (every rule but GEO): a spatial index of the plane finds
// their nearest and farthest points.
inline bool is_planar(distance_formula formula) {
  return formula != distance_formula::matrix && formula != distance_formula::geo &&
         formula != distance_formula::geo_exact;
}

}  // namespace cvrp::solve
