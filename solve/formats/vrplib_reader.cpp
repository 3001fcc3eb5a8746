#include "solve/formats/vrplib_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <set>
#include <string>

#include "data/fatal.h"
#include "solve/formats/text_excerpt.h"
#include "solve/formats/vrplib_tokens.h"
#include "solve/formats/vrplib_weights.h"

namespace cvrp::solve {

namespace {

// What the file said, in the file's own node order (0-based positions).
struct file_contents {
  std::string name, comment, type, weight_type, weight_format;
  int64_t dimension = 0, capacity = 0, vehicles = 0;
  route_limits limits;
  std::vector<double> coord_x, coord_y, display_x, display_y;
  std::vector<float> dist;  // dimension^2, row-major, filled by EDGE_WEIGHT_SECTION
  bool weights_integral = true;
  std::vector<int32_t> demand;
  int32_t depot = -1;
  int32_t weights_line = 0;    // where EDGE_WEIGHT_SECTION began, 0: none
  int32_t coords_line = 0;     // where NODE_COORD_SECTION began, 0: none
  std::set<std::string> seen;  // keys met so far
};

bool seen(const file_contents& f, const std::string& key) { return f.seen.count(key) > 0; }

void require_dimension(vrplib_tokens& t, const file_contents& f, const std::string& section) {
  if (f.dimension == 0) fail(t, section + " comes before DIMENSION");
}

// A node number of a section record: 1..dimension, once per section.
int32_t record_node(vrplib_tokens& t, const file_contents& f, std::vector<bool>& given,
                    const std::string& section) {
  const int64_t node = next_integer(t, section + " node number");
  if (node < 1 || node > f.dimension)
    fail(t, section + ": node " + std::to_string(node) + " is outside 1.." +
                std::to_string(f.dimension));
  if (given[node - 1]) fail(t, section + ": node " + std::to_string(node) + " is given twice");
  given[node - 1] = true;
  return static_cast<int32_t>(node - 1);
}

void read_points(vrplib_tokens& t, const file_contents& f, const std::string& section,
                 std::vector<double>& x, std::vector<double>& y) {
  require_dimension(t, f, section);
  x.assign(f.dimension, 0.0);
  y.assign(f.dimension, 0.0);
  std::vector<bool> given(f.dimension, false);
  for (int64_t k = 0; k < f.dimension; ++k) {
    const int32_t node = record_node(t, f, given, section);
    x[node] = next_real(t, section + " coordinate");
    y[node] = next_real(t, section + " coordinate");
  }
}

void read_demands(vrplib_tokens& t, file_contents& f) {
  require_dimension(t, f, "DEMAND_SECTION");
  f.demand.assign(f.dimension, 0);
  std::vector<bool> given(f.dimension, false);
  for (int64_t k = 0; k < f.dimension; ++k) {
    const int32_t node = record_node(t, f, given, "DEMAND_SECTION");
    const int64_t d = next_integer(t, "demand");
    if (d < 0 || d > INT32_MAX)
      fail(t, "demand " + std::to_string(d) + " is outside 0..2147483647");
    f.demand[node] = static_cast<int32_t>(d);
  }
}

// The depots, ended by -1, by the next keyword or by the end of the file
// (files written by some tools carry no -1).
void read_depots(vrplib_tokens& t, file_contents& f) {
  require_dimension(t, f, "DEPOT_SECTION");
  while (!section_ends(t)) {
    const int64_t id = next_integer(t, "depot node number");
    if (id == -1) break;
    if (id < 1 || id > f.dimension)
      fail(t, "DEPOT_SECTION: node " + std::to_string(id) + " is outside 1.." +
                  std::to_string(f.dimension));
    if (f.depot >= 0) fail(t, "DEPOT_SECTION: more than one depot; only one is supported");
    f.depot = static_cast<int32_t>(id - 1);
  }
  if (f.depot < 0) fail(t, "DEPOT_SECTION names no depot");
}

// The bytes of `in` after what was read; -1 where the stream cannot tell.
int64_t bytes_left(std::istream& in) {
  const std::istream::pos_type at = in.tellg();
  if (at == std::istream::pos_type(-1)) return -1;
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.seekg(at);
  return end == std::istream::pos_type(-1) ? -1 : static_cast<int64_t>(end - at);
}

void read_weights(vrplib_tokens& t, file_contents& f) {
  require_dimension(t, f, "EDGE_WEIGHT_SECTION");
  if (f.weight_format.empty()) fail(t, "EDGE_WEIGHT_SECTION comes before EDGE_WEIGHT_FORMAT");
  if (!is_weight_format(f.weight_format))
    fail(t, "EDGE_WEIGHT_SECTION with EDGE_WEIGHT_FORMAT " + f.weight_format +
                ", which lists no matrix");
  f.weights_line = t.line_no;
  const auto d = static_cast<size_t>(f.dimension);
  // The matrix is the data: the memory it needs is the limit, said before
  // any of it is read.
  const int64_t needed = matrix_bytes(f.dimension);
  const int64_t memory = machine_memory_bytes();
  const auto too_large = [&] {
    fail(t, "EDGE_WEIGHT_SECTION: the matrix of DIMENSION " + std::to_string(f.dimension) +
                " needs " + std::to_string(needed) + " bytes, more than " +
                (memory > 0 ? "this machine's " + std::to_string(memory) + " bytes of memory"
                            : std::string("can be had")));
  };
  if (memory > 0 && needed > memory) too_large();
  // Each number takes a digit and a separator at least: a file too short to
  // hold them is refused before their matrix is made.
  const int64_t weights = weight_count(f.weight_format, f.dimension);
  const int64_t in_stream = bytes_left(t.in);
  const int64_t left =
      in_stream + static_cast<int64_t>(t.line.size() - std::min(t.pos, t.line.size()));
  if (in_stream >= 0 && left < 2 * weights - 1)
    fail(t, "EDGE_WEIGHT_SECTION: the " + std::to_string(weights) + " numbers of DIMENSION " +
                std::to_string(f.dimension) + " cannot fit in the " + std::to_string(left) +
                " bytes left in the file");
  try {
    f.dist.assign(d * d, 0.0f);
  } catch (const std::bad_alloc&) {
    too_large();
  }
  const bool symmetric = f.weight_format != "FULL_MATRIX";
  // A node's distance to itself is no leg: an empty route (depot to depot)
  // costs 0, whatever the file's diagonal says.
  int64_t nonzero_diagonal = 0;
  int32_t first_node = 0;
  float first_value = 0.0f;
  for_each_weight_position(f.weight_format, static_cast<int32_t>(d), [&](int32_t i, int32_t j) {
    float w = next_weight(t, "EDGE_WEIGHT_SECTION weight");
    if (i == j && w != 0.0f) {
      if (nonzero_diagonal++ == 0) {
        first_node = i + 1;
        first_value = w;
      }
      w = 0.0f;
    }
    if (w != std::floor(w)) f.weights_integral = false;
    f.dist[i * d + j] = w;
    if (symmetric) f.dist[j * d + i] = w;
  });
  if (nonzero_diagonal > 0) {
    char first[64];
    std::snprintf(first, sizeof first, "%.10g", static_cast<double>(first_value));
    t.warnings.push_back(
        {f.weights_line, "EDGE_WEIGHT_SECTION: " + std::to_string(nonzero_diagonal) +
                             " nonzero distances of a node to itself (node " +
                             std::to_string(first_node) + ": " + first +
                             ") taken as 0: a node to itself is no leg"});
  }
}

// A value that must be one of `allowed`.
void check_value(vrplib_tokens& t, const std::string& key, const std::string& value,
                 std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (value == a) return;
  std::string list;
  for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  fail(t, "unsupported " + key + " '" + excerpt(value) + "' (supported: " + list + ")");
}

// FUNCTION says that the distances are computed from the coordinates,
// which an EXPLICIT matrix contradicts.
void check_function_format(vrplib_tokens& t, const file_contents& f) {
  if (f.weight_format == "FUNCTION" && f.weight_type == "EXPLICIT")
    fail(t,
         "unsupported EDGE_WEIGHT_FORMAT 'FUNCTION' with EDGE_WEIGHT_TYPE EXPLICIT (FUNCTION "
         "means distances computed from coordinates; EXPLICIT needs a matrix format)");
}

// The most of COMMENT lines kept, in bytes; the rest is dropped.
constexpr size_t longest_comment = 4096;

// One "KEY : value" line or section start.  False at EOF.
bool read_entry(vrplib_tokens& t, file_contents& f, const std::string& key,
                const std::string& value) {
  if (key == "EOF") return false;
  if (key != "COMMENT" && seen(f, key)) fail(t, excerpt(key) + " is given twice");
  f.seen.insert(key);
  const std::string upper = to_upper(value);
  if (key == "NAME")
    f.name = value;
  else if (key == "COMMENT") {
    if (f.comment.size() < longest_comment)
      f.comment = (f.comment + (f.comment.empty() ? "" : "; ") + value).substr(0, longest_comment);
  } else if (key == "TYPE")
    check_value(t, key, f.type = upper, {"CVRP", "ACVRP"});
  else if (key == "DIMENSION") {
    f.dimension = value_integer(t, key, value);
    if (f.dimension < 2)
      fail(t, "DIMENSION " + excerpt(value) + ": an instance needs the depot and a customer");
    if (f.dimension > largest_dimension)
      fail(t, "DIMENSION " + excerpt(value) + " is above the largest accepted, " +
                  std::to_string(largest_dimension));
    limit_to_dimension(t, f.dimension);
  } else if (key == "CAPACITY") {
    f.capacity = value_integer(t, key, value);
    if (f.capacity < 1 || f.capacity > INT32_MAX)
      fail(t, "CAPACITY " + excerpt(value) + " is outside 1..2147483647");
  } else if (key == "VEHICLES") {
    f.vehicles = value_integer(t, key, value);
    if (f.vehicles < 1 || f.vehicles > INT32_MAX)
      fail(t, "VEHICLES " + excerpt(value) + " is outside 1..2147483647");
  } else if (key == "DISTANCE") {
    f.limits.duration = value_real(t, key, value);
    if (!(f.limits.duration > 0) || f.limits.duration > largest_route_limit)
      fail(t, "DISTANCE " + excerpt(value) +
                  ": a route-duration limit must be above 0 and at most 3.4e38");
  } else if (key == "SERVICE_TIME") {
    f.limits.service_time = value_real(t, key, value);
    if (f.limits.service_time < 0 || f.limits.service_time > largest_route_limit)
      fail(t, "SERVICE_TIME " + excerpt(value) + " is outside 0..3.4e38");
  } else if (key == "EDGE_WEIGHT_TYPE") {
    check_value(t, key, f.weight_type = upper,
                {"EUC_2D", "CEIL_2D", "FLOOR_2D", "GEO", "ATT", "EXPLICIT"});
    check_function_format(t, f);
  } else if (key == "EDGE_WEIGHT_FORMAT") {
    f.weight_format = upper;
    if (!is_weight_format(upper) && upper != "FUNCTION")
      check_value(t, key, upper,
                  {"FULL_MATRIX", "UPPER_ROW", "LOWER_ROW", "UPPER_DIAG_ROW", "LOWER_DIAG_ROW",
                   "UPPER_COL", "LOWER_COL", "UPPER_DIAG_COL", "LOWER_DIAG_COL", "FUNCTION"});
    check_function_format(t, f);
  } else if (key == "NODE_COORD_TYPE")
    check_value(t, key, upper, {"TWOD_COORDS", "NO_COORDS"});
  else if (key == "DISPLAY_DATA_TYPE")
    check_value(t, key, upper, {"COORD_DISPLAY", "TWOD_DISPLAY", "NO_DISPLAY"});
  else if (key == "NODE_COORD_SECTION") {
    f.coords_line = t.line_no;
    read_points(t, f, key, f.coord_x, f.coord_y);
  } else if (key == "DISPLAY_DATA_SECTION")
    read_points(t, f, key, f.display_x, f.display_y);
  else if (key == "DEMAND_SECTION")
    read_demands(t, f);
  else if (key == "DEPOT_SECTION")
    read_depots(t, f);
  else if (key == "EDGE_WEIGHT_SECTION")
    read_weights(t, f);
  else {
    warn(t,
         "unknown keyword " + excerpt(key) + (is_section(key) ? " and its data" : "") + " ignored");
    if (is_section(key)) skip_data_lines(t);
    return true;
  }
  if (is_section(key)) end_section(t, key);
  return true;
}

// Moves the depot's entry to the front; the others keep their order.
template <typename T>
void depot_first(std::vector<T>& v, int32_t depot) {
  if (!v.empty()) std::rotate(v.begin(), v.begin() + depot, v.begin() + depot + 1);
}

void finish(vrplib_tokens& t, file_contents& f, distance_rounding rounding, vrplib_instance& out) {
  const auto missing = [&](const std::string& what) {
    fail_at_end(t, "no " + what + " in the file");
  };
  if (f.dimension == 0) missing("DIMENSION");
  if (f.capacity == 0) missing("CAPACITY");
  if (f.weight_type.empty()) missing("EDGE_WEIGHT_TYPE");
  if (f.demand.empty()) missing("DEMAND_SECTION");
  if (f.depot < 0) missing("DEPOT_SECTION");
  const bool computed = is_computed_weight_type(f.weight_type);
  if (computed && f.coord_x.empty())
    missing("NODE_COORD_SECTION (EDGE_WEIGHT_TYPE " + f.weight_type + ")");
  if (!computed && f.weights_line == 0) missing("EDGE_WEIGHT_SECTION (EDGE_WEIGHT_TYPE EXPLICIT)");
  if (computed && f.weights_line != 0)
    fail_at(f.weights_line, "EDGE_WEIGHT_SECTION given, but EDGE_WEIGHT_TYPE is " + f.weight_type);

  const auto d = static_cast<size_t>(f.dimension);
  std::vector<point> points;
  if (computed) {
    // Distances computed from the points when they are needed: no matrix.
    points.resize(d);
    for (size_t a = 0; a < d; ++a) points[a] = {f.coord_x[a], f.coord_y[a]};
    if (const auto far = unfit_pair(formula_of(f.weight_type, rounding), points))
      fail_at(f.coords_line,
              "NODE_COORD_SECTION: the distance between nodes " + std::to_string(far->first + 1) +
                  " and " + std::to_string(far->second + 1) + " does not fit in single precision");
    depot_first(points, f.depot);
  } else {
    // Depot first: within each row, then the rows themselves.
    for (size_t a = 0; a < d; ++a)
      std::rotate(f.dist.begin() + a * d, f.dist.begin() + a * d + f.depot,
                  f.dist.begin() + a * d + f.depot + 1);
    std::rotate(f.dist.begin(), f.dist.begin() + f.depot * d, f.dist.begin() + (f.depot + 1) * d);
  }

  if (f.demand[f.depot] != 0)
    warn(t, "the depot's demand " + std::to_string(f.demand[f.depot]) + " is not used");
  out.name = f.name;
  out.comment = f.comment;
  out.n = static_cast<int32_t>(d - 1);
  out.capacity = static_cast<int32_t>(f.capacity);
  out.vehicles = static_cast<int32_t>(f.vehicles);
  out.limits = f.limits;
  out.edge_weight_type = f.weight_type;
  out.distance_rule = distance_rule_words(f.weight_type, f.weight_format, rounding);
  out.integral_distances = computed ? rounding == distance_rounding::nearest : f.weights_integral;
  out.formula = formula_of(f.weight_type, rounding);
  out.points = std::move(points);
  out.dist = std::move(f.dist);
  out.demand = std::move(f.demand);
  out.file_node.resize(d);
  for (size_t a = 0; a < d; ++a) out.file_node[a] = static_cast<int32_t>(a + 1);
  out.x = f.display_x.empty() ? std::move(f.coord_x) : std::move(f.display_x);
  out.y = f.display_y.empty() ? std::move(f.coord_y) : std::move(f.display_y);
  depot_first(out.demand, f.depot);
  depot_first(out.file_node, f.depot);
  depot_first(out.x, f.depot);
  depot_first(out.y, f.depot);
}

}  // namespace

void read_vrplib(std::istream& in, distance_rounding rounding, vrplib_instance& instance,
                 std::vector<vrplib_message>& warnings) {
  vrplib_tokens t{in, warnings, {}};
  file_contents f;
  std::string key, value;
  while (next_entry(t, key, value) && read_entry(t, f, key, value)) {
  }
  finish(t, f, rounding, instance);
}

void read_vrplib_file(const std::string& path, distance_rounding rounding,
                      vrplib_instance& instance, std::vector<vrplib_message>& warnings) {
  std::ifstream in(path);
  if (!in) throw run_failure(path, 0, std::string("cannot be opened: ") + std::strerror(errno));
  try {
    read_vrplib(in, rounding, instance, warnings);
  } catch (const run_failure& e) {
    throw run_failure(path, e.line(), e.problem());
  }
}

}  // namespace cvrp::solve
