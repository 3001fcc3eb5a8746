// The CVRPLIB .sol format: read for --initial (a route vector from the
// file, in the numbering that --sol writes) and written for --sol.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cvrp::solve {

// The route vector of n + routes + 1 entries that the .sol `text` gives:
// its routes in the file's order, then empty routes up to `routes`.  The
// file holds lines "Route #k: c c c" (customers by node number, 1..n),
// a line "Cost <value>" (not checked) and blank lines.  Throws a
// run_failure "name:line: <problem>" (or "name: <problem>" for what the
// whole file lacks) for any other line, a customer outside 1..n, one named
// twice, one in no route, or more routes than `routes`.
std::vector<int32_t> parse_initial_solution(std::string_view text, const std::string& name,
                                            int32_t n, int32_t routes);

// The most bytes a .sol file of n customers in `routes` routes is read to:
// 64 KiB for a header and comments, 32 bytes per customer and per route.
size_t longest_solution_file(int32_t n, int32_t routes);

// The route vector of the .sol file at `path` (see parse_initial_solution;
// lines may end in LF, CRLF or CR, and a UTF-8 byte order mark is skipped).
// Throws a run_failure naming the file when it cannot be read, is longer
// than longest_solution_file, or is refused; quoted text in the message is
// a short escaped excerpt.
std::vector<int32_t> read_initial_solution(const std::string& path, int32_t n, int32_t routes);

// The .sol text of a route vector: "Route #k: c c c" for each non-empty
// route, k = 1, 2, 3 without gaps, the customers by their node numbers
// (a VRPLIB file's number minus one when its depot is node 1), then
// "Cost <length>" (the routes' length summed in double), a whole number
// when `integral`, else with 2 decimals.
std::string solution_text(const std::vector<int32_t>& best, double length, bool integral);

}  // namespace cvrp::solve
