#include "solve/formats/vrplib_weights.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

distance_formula formula_of(const std::string& type, distance_rounding rounding) {
  const bool rounded = rounding == distance_rounding::nearest;
  if (type == "GEO") return rounded ? distance_formula::geo : distance_formula::geo_exact;
  if (type == "ATT") return rounded ? distance_formula::att : distance_formula::att_exact;
  if (!is_computed_weight_type(type)) return distance_formula::matrix;
  if (!rounded) return distance_formula::euc_exact;
  if (type == "CEIL_2D") return distance_formula::euc_ceil;
  if (type == "FLOOR_2D") return distance_formula::euc_floor;
  return distance_formula::euc_nearest;
}

float computed_distance(const std::string& type, distance_rounding rounding, double xa, double ya,
                        double xb, double yb) {
  return formula_distance(formula_of(type, rounding), {xa, ya}, {xb, yb});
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

std::optional<std::pair<size_t, size_t>> unfit_pair(distance_formula formula,
                                                    const std::vector<point>& points,
                                                    size_t largest_scan) {
  const size_t d = points.size();
  if (d < 2 || !is_planar(formula)) return std::nullopt;  // GEO's distances stay below 20040 km
  size_t bound[4] = {0, 0, 0, 0};                         // the points of least and most x, y
  for (size_t a = 1; a < d; ++a) {
    if (points[a].x < points[bound[0]].x) bound[0] = a;
    if (points[a].x > points[bound[1]].x) bound[1] = a;
    if (points[a].y < points[bound[2]].y) bound[2] = a;
    if (points[a].y > points[bound[3]].y) bound[3] = a;
  }
  const point low{points[bound[0]].x, points[bound[2]].y};
  const point high{points[bound[1]].x, points[bound[3]].y};
  if (std::isfinite(formula_distance(formula, low, high))) return std::nullopt;
  const auto unfit = [&](size_t a, size_t b) {
    return !std::isfinite(formula_distance(formula, points[a], points[b]));
  };
  if (d <= largest_scan) {
    for (size_t a = 0; a < d; ++a)
      for (size_t b = a + 1; b < d; ++b)
        if (unfit(a, b)) return std::make_pair(a, b);
    return std::nullopt;
  }
  // Too many points for every pair: the box's own span decides, as the
  // pair of its bounding points that is farthest apart.
  std::pair<size_t, size_t> widest{bound[0], bound[1]};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (unfit(bound[i], bound[j])) return std::minmax(bound[i], bound[j]);
  if (points[bound[3]].y - points[bound[2]].y > points[bound[1]].x - points[bound[0]].x)
    widest = {bound[2], bound[3]};
  return std::minmax(widest.first, widest.second);
}

int64_t machine_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return 0;
  return static_cast<int64_t>(pages) * static_cast<int64_t>(page);
}

int64_t matrix_bytes(int64_t dimension) {
  return dimension * dimension * static_cast<int64_t>(sizeof(float)) +
         dimension * static_cast<int64_t>(sizeof(float*));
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
