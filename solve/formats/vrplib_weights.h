// The distances of a VRPLIB instance: the order in which each
// EDGE_WEIGHT_FORMAT lists the matrix, and the distances computed from
// coordinates.  Nodes here are 0-based positions in the file's order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "solve/formats/distance_formulas.h"
#include "solve/formats/vrplib_types.h"

namespace cvrp::solve {

// True for the formats of an EXPLICIT matrix that can be read: FULL_MATRIX,
// UPPER_ROW, LOWER_ROW, UPPER_DIAG_ROW, LOWER_DIAG_ROW, UPPER_COL, LOWER_COL,
// UPPER_DIAG_COL, LOWER_DIAG_COL.
bool is_weight_format(const std::string& format);

// How many numbers the section of `format` holds for `dimension` nodes.
int64_t weight_count(const std::string& format, int64_t dimension);

// Calls entry(i, j) once per number of the section, in the order the
// format lists them; (i, j) is where the number belongs.  A triangular
// format stands for a symmetric matrix: the caller also sets (j, i).
void for_each_weight_position(const std::string& format, int32_t dimension,
                              const std::function<void(int32_t i, int32_t j)>& entry);

// True for the EDGE_WEIGHT_TYPEs computed from coordinates: EUC_2D, CEIL_2D,
// FLOOR_2D, GEO, ATT.
bool is_computed_weight_type(const std::string& type);

// The rule of an EDGE_WEIGHT_TYPE computed from coordinates with `rounding`;
// distance_formula::matrix for EXPLICIT.
distance_formula formula_of(const std::string& type, distance_rounding rounding);

// The distance between two points for `type`, in double precision, rounded
// as `rounding` and the type say, then rounded once to single precision.
// EUC_2D, CEIL_2D, FLOOR_2D: the Euclidean distance, to the nearest
// integer, up or down.  GEO: the points are latitude and longitude in
// DDD.MM (degrees and minutes), the distance in km on TSPLIB's sphere,
// truncated after adding 1.  ATT: TSPLIB's pseudo-Euclidean distance
// sqrt((dx^2 + dy^2) / 10), rounded to the nearest integer and up by one
// when that is below it.  With distance_rounding::none, GEO and ATT give the
// real distance before their integer step.
float computed_distance(const std::string& type, distance_rounding rounding, double xa, double ya,
                        double xb, double yb);

// The distances of `type` between every two of the points (x[a], y[a]), by
// computed_distance: row-major, points^2 entries, each pair computed once
// and set both ways, 0 on the diagonal.  Returns the first pair (a, b),
// a < b, whose distance does not fit in single precision (`dist` is then
// unfinished); none when every one fits.
std::optional<std::pair<size_t, size_t>> compute_distances(const std::string& type,
                                                           distance_rounding rounding,
                                                           const std::vector<double>& x,
                                                           const std::vector<double>& y,
                                                           std::vector<float>& dist);

// The first pair of points (a, b), a < b, whose distance by `formula` might
// not fit in single precision; none when every one fits.  Where the
// rule's distance between the corners of the points' bounding box fits,
// every distance does (it grows with the Euclidean distance); otherwise
// the pair is found among every pair up to `largest_scan` points, else
// among the points that bound the box.
std::optional<std::pair<size_t, size_t>> unfit_pair(distance_formula formula,
                                                    const std::vector<point>& points,
                                                    size_t largest_scan = 10001);

// Words for the summary: how the distances of `type` come about.
std::string distance_rule_words(const std::string& type, const std::string& format,
                                distance_rounding rounding);

}  // namespace cvrp::solve
