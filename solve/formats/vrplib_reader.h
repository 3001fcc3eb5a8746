// The VRPLIB instance format (CVRPLIB's .vrp files): "KEY : value" lines
// followed by data sections.  Read: NAME, COMMENT, TYPE (CVRP, ACVRP),
// DIMENSION, CAPACITY, VEHICLES, EDGE_WEIGHT_TYPE (EUC_2D, CEIL_2D, FLOOR_2D,
// GEO, ATT, EXPLICIT), EDGE_WEIGHT_FORMAT (the five row and four column
// forms, and FUNCTION for computed distances), NODE_COORD_TYPE,
// DISPLAY_DATA_TYPE, and the sections NODE_COORD_SECTION,
// DISPLAY_DATA_SECTION, EDGE_WEIGHT_SECTION, DEMAND_SECTION and
// DEPOT_SECTION (ended by -1, by the next keyword or by the end of the
// file); EOF is optional, and '#' starts a comment line.  DISTANCE (a
// route-duration limit) and SERVICE_TIME (spent at each customer) are read
// as route_limits; any other key is warned about and ignored, with the
// numeric lines of an unknown section.  Quoted file text in messages is a short escaped excerpt.
//
// The depot becomes node 0 and the other nodes keep their file order as
// 1..n, so a customer's number is its position among the non-depot nodes.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "solve/formats/vrplib_types.h"

namespace cvrp::solve {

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

}  // namespace cvrp::solve
