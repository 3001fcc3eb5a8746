#include "solve/vrplib_weights.h"

#include <cmath>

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
    if (s == shape::upper) first = i + 1;
    else if (s == shape::upper_diag) first = i;
    else if (s == shape::lower) last = i;
    else if (s == shape::lower_diag) last = i + 1;
    else if (s == shape::unknown) return;
    for (int32_t j = first; j < last; ++j) entry(i, j);
  }
}

bool is_computed_weight_type(const std::string& type) {
  return type == "EUC_2D" || type == "CEIL_2D" || type == "FLOOR_2D";
}

float computed_distance(const std::string& type, distance_rounding rounding, double xa, double ya,
                        double xb, double yb) {
  const double dx = xa - xb;
  const double dy = ya - yb;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (rounding == distance_rounding::none) return static_cast<float>(d);
  // VRPLIB's nint(d) is (int)(d + 0.5); d is never negative.
  if (type == "CEIL_2D") return static_cast<float>(std::ceil(d));
  if (type == "FLOOR_2D") return static_cast<float>(std::floor(d));
  return static_cast<float>(std::floor(d + 0.5));
}

std::string distance_rule_words(const std::string& type, const std::string& format,
                                distance_rounding rounding) {
  if (!is_computed_weight_type(type)) return type + " " + format + " weights as given";
  if (rounding == distance_rounding::none) return type + " unrounded";
  if (type == "CEIL_2D") return "CEIL_2D rounded up";
  if (type == "FLOOR_2D") return "FLOOR_2D rounded down";
  return type + " rounded to the nearest integer";
}
