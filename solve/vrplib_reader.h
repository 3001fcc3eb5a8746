// The VRPLIB instance format (CVRPLIB's .vrp files): "KEY : value" lines
// followed by data sections.  Read: NAME, COMMENT, TYPE (CVRP, ACVRP),
// DIMENSION, CAPACITY, VEHICLES, EDGE_WEIGHT_TYPE (EUC_2D, CEIL_2D, FLOOR_2D,
// GEO, ATT, EXPLICIT), EDGE_WEIGHT_FORMAT (the five row and four column
// forms, and FUNCTION for computed distances), NODE_COORD_TYPE,
// DISPLAY_DATA_TYPE, and the sections NODE_COORD_SECTION,
// DISPLAY_DATA_SECTION, EDGE_WEIGHT_SECTION, DEMAND_SECTION and
// DEPOT_SECTION (ended by -1, by the next keyword or by the end of the
// file); EOF is optional, and '#' starts a comment line.  DISTANCE (a
// route-duration limit) is refused; SERVICE_TIME without it is warned
// about and ignored, as is any other key, with the numeric lines of an
// unknown section.  Quoted file text in messages is a short escaped excerpt.
//
// The depot becomes node 0 and the other nodes keep their file order as
// 1..n, so a customer's number is its position among the non-depot nodes.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The largest DIMENSION accepted (10000 customers and the depot).  The
// (n + 1)^2 single-precision matrix is held once, 400 MB at this size, and
// read in place by every run; a tabu iteration scans every pair of
// positions, so a larger instance would exhaust the memory of an ordinary
// machine or never finish an iteration in useful time.
constexpr int32_t largest_dimension = 10001;

// How distances computed from coordinates are rounded.
enum class distance_rounding {
  nearest,  // as VRPLIB says: EUC_2D to the nearest integer, CEIL_2D up, FLOOR_2D down
  none,     // unrounded: the double-precision distance rounded once to float
};

struct vrplib_instance {
  std::string name;
  std::string comment;
  int32_t n = 0;  // customers; DIMENSION - 1
  int32_t capacity = 0;
  int32_t vehicles = 0;             // VEHICLES, 0 when the file does not give it
  std::string edge_weight_type;     // EUC_2D, CEIL_2D, FLOOR_2D, GEO, ATT or EXPLICIT
  std::string distance_rule;        // how the distances came about, in words
  bool integral_distances = false;  // every distance a whole number by construction
  std::vector<float> dist;          // (n + 1)^2, row-major [from][to]
  std::vector<int32_t> demand;      // n + 1; the depot's is the file's value
  std::vector<int32_t> file_node;   // n + 1: each node's number in the file
  // Positions for drawing: DISPLAY_DATA_SECTION when given, else
  // NODE_COORD_SECTION; both empty when the file has neither.
  std::vector<double> x;
  std::vector<double> y;
};

// A warning about the file, at a 1-based line.
struct vrplib_message {
  int32_t line = 0;
  std::string text;
};

// Reads an instance from `in` into `instance`.  The first problem found is
// thrown as a run_failure with its 1-based line (the last line for what is
// missing at the end) and no file name.  Warnings (unknown keys, ignored
// values) are appended to `warnings`.
void read_vrplib(std::istream& in, distance_rounding rounding, vrplib_instance& instance,
                 std::vector<vrplib_message>& warnings);

// Opens and reads the file at `path`; a run_failure names the file, at line
// 0 when it cannot be opened.
void read_vrplib_file(const std::string& path, distance_rounding rounding,
                      vrplib_instance& instance, std::vector<vrplib_message>& warnings);
