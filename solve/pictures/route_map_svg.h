// The route map of a solution, with a title of the instance, the distance,
// the trucks and the seed.  Up to detailed_map_customers customers and
// detailed_map_trucks trucks: the nodes at their coordinates, each truck's
// route in its own colour with its direction and a legend row of its load.
// Above either: a map of areas, each cell of a few pixels in the colour of
// the route serving most of its customers, the depot over them, and a
// legend that sums the routes up; its size is bounded by the plot's cells,
// whatever the numbers of customers and routes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cvrp::solve {

// What the map shows.  Nodes are 0..n, the depot node 0; `best` is a route
// vector (m entries, 0 the depot marker), `demand` has n + 1 entries.
struct route_map_input {
  std::span<const double> x;  // n + 1 coordinates, y pointing up
  std::span<const double> y;
  std::span<const int32_t> best;  // the route vector
  std::span<const int32_t> demand;
  int32_t capacity = 0;
  std::string name;       // of the instance
  double distance = 0.0;  // total distance of `best`
  int32_t trucks_used = 0;
  int32_t min_trucks = 0;
  uint32_t seed = 0;
};

// The largest map drawn in detail.  A map of 5,000 customers is some 400 KB;
// a legend of 300 trucks stands in 10 columns.
constexpr int32_t detailed_map_customers = 5000;
constexpr int detailed_map_trucks = 300;

// The customers that `best` gives the trucks, one list per non-empty route
// in the vector's order, so that list k - 1 is truck k, as the report
// numbers them.  The depot markers are left out.
std::vector<std::vector<int32_t>> split_routes(std::span<const int32_t> best);

// The route map as SVG text.  Throws a run_failure when the input does not
// fit together (coordinate or demand counts other than n + 1, a node of
// `best` outside 0..n, a vector not ending in depots).
std::string route_map_svg(const route_map_input& input);

// Writes the route map to `path` (see write_text_file); throws a run_failure
// when the input does not fit or the file cannot be written.
void write_route_map_svg(const std::string& path, const route_map_input& input);

}  // namespace cvrp::solve
