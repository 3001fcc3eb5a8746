#include "solve/formats/vrplib_weights.h"

#include <algorithm>
#include <cmath>

namespace cvrp::solve {

namespace {

// The shape of a format.  A column form lists the same numbers in the same
// order as the row form of the other triangle (the upper triangle column by
// column is the lower one row by row, read transposed), and the matrix is
// symmetric, so each column form reads as that row form.
enum class shape { full, upper, lower, upper_diag, lower_diag, unknown };

shape shape_of(const std::string& format) {
  if (format == "FULL_MATRIX") return shape::full;
  if (format == "UPPER_ROW" || format == "LOWER_COL") return shape::upper;
  if (format == "LOWER_ROW" || format == "UPPER_COL") return shape::lower;
  if (format == "UPPER_DIAG_ROW" || format == "LOWER_DIAG_COL") return shape::upper_diag;
  if (format == "LOWER_DIAG_ROW" || format == "UPPER_DIAG_COL") return shape::lower_diag;
  return shape::unknown;
}

}  // namespace

bool is_weight_format(const std::string& format) { return shape_of(format) != shape::unknown; }

int64_t weight_count(const std::string& format, int64_t dimension) {
  switch (shape_of(format)) {
    case shape::full: return dimension * dimension;
    case shape::upper:
    case shape::lower: return dimension * (dimension - 1) / 2;
    case shape::upper_diag:
    case shape::lower_diag: return dimension * (dimension + 1) / 2;
    case shape::unknown: break;
  }
  return 0;
}

void for_each_weight_position(const std::string& format, int32_t dimension,
                              const std::function<void(int32_t i, int32_t j)>& entry) {
  const shape s = shape_of(format);
  for (int32_t i = 0; i < dimension; ++i) {
    // Row i of the listed triangle runs over the columns [first, last).
    int32_t first = 0;
    int32_t last = dimension;
    if (s == shape::upper)
      first = i + 1;
    else if (s == shape::upper_diag)
      first = i;
    else if (s == shape::lower)
      last = i;
    else if (s == shape::lower_diag)
      last = i + 1;
    else if (s == shape::unknown)
      return;
    for (int32_t j = first; j < last; ++j) entry(i, j);
  }
}

bool is_computed_weight_type(const std::string& type) {
  return type == "EUC_2D" || type == "CEIL_2D" || type == "FLOOR_2D" || type == "GEO" ||
         type == "ATT";
}

namespace {

// TSPLIB's constants for GEO, as its definition gives them.
constexpr double geo_pi = 3.141592;
constexpr double geo_radius = 6378.388;

// DDD.MM in radians: the whole degrees, and the fraction read as minutes.
double geo_radians(double ddd_mm) {
  const double degrees = std::trunc(ddd_mm);  // C's (int) cast, toward zero
  const double minutes = ddd_mm - degrees;
  return geo_pi * (degrees + 5.0 * minutes / 3.0) / 180.0;
}

double geo_distance(distance_rounding rounding, double xa, double ya, double xb, double yb) {
  const double lat_a = geo_radians(xa), lon_a = geo_radians(ya);
  const double lat_b = geo_radians(xb), lon_b = geo_radians(yb);
  const double q1 = std::cos(lon_a - lon_b);
  const double q2 = std::cos(lat_a - lat_b);
  const double q3 = std::cos(lat_a + lat_b);
  // The argument can pass 1 by a rounding error for near points; acos would
  // then give NaN where the distance is 0.
  const double c = std::clamp(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3), -1.0, 1.0);
  const double d = geo_radius * std::acos(c);
  if (rounding == distance_rounding::none) return d;
  return std::floor(d + 1.0);  // (int) of a positive value
}

double att_distance(distance_rounding rounding, double dx, double dy) {
  const double r = std::sqrt((dx * dx + dy * dy) / 10.0);
  if (rounding == distance_rounding::none) return r;
  const double t = std::floor(r + 0.5);  // nint
  return t < r ? t + 1.0 : t;
}

}  // namespace

float computed_distance(const std::string& type, distance_rounding rounding, double xa, double ya,
                        double xb, double yb) {
  if (type == "GEO") return static_cast<float>(geo_distance(rounding, xa, ya, xb, yb));
  if (type == "ATT") return static_cast<float>(att_distance(rounding, xa - xb, ya - yb));
  const double dx = xa - xb;
  const double dy = ya - yb;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (rounding == distance_rounding::none) return static_cast<float>(d);
  // VRPLIB's nint(d) is (int)(d + 0.5); d is never negative.
  if (type == "CEIL_2D") return static_cast<float>(std::ceil(d));
  if (type == "FLOOR_2D") return static_cast<float>(std::floor(d));
  return static_cast<float>(std::floor(d + 0.5));
}

std::optional<std::pair<size_t, size_t>> compute_distances(const std::string& type,
                                                           distance_rounding rounding,
                                                           const std::vector<double>& x,
                                                           const std::vector<double>& y,
                                                           std::vector<float>& dist) {
  const size_t d = x.size();
  dist.assign(d * d, 0.0f);
  for (size_t a = 0; a < d; ++a)
    for (size_t b = a + 1; b < d; ++b) {
      const float w = computed_distance(type, rounding, x[a], y[a], x[b], y[b]);
      // Coordinates that each fit can still lie too far apart for a float.
      if (!std::isfinite(w)) return std::make_pair(a, b);
      dist[a * d + b] = dist[b * d + a] = w;
    }
  return std::nullopt;
}

std::string distance_rule_words(const std::string& type, const std::string& format,
                                distance_rounding rounding) {
  if (!is_computed_weight_type(type)) return type + " " + format + " weights as given";
  if (rounding == distance_rounding::none) return type + " unrounded";
  if (type == "CEIL_2D") return "CEIL_2D rounded up";
  if (type == "FLOOR_2D") return "FLOOR_2D rounded down";
  if (type == "GEO") return "GEO (TSPLIB's great-circle km, truncated after adding 1)";
  if (type == "ATT") return "ATT (TSPLIB's pseudo-Euclidean, rounded up)";
  return type + " rounded to the nearest integer";
}

}  // namespace cvrp::solve
