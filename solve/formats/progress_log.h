// The progress logs fo_SA.out and fo_BT.out read back: one point per line
// "%4.2f\t  %4.2f\t  %5d" (elapsed seconds, objective, counter).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cvrp::solve {

// One line of a progress log.
struct progress_point {
  double seconds;    // since the start of the run
  double objective;  // the best objective at that time
  int64_t counter;   // moves (annealing) or iterations (tabu search)
};

// The lines of a progress log's text; `name` is the file named in errors.
// Throws a run_failure "name:line: ..." for a line that does not hold
// seconds, objective and counter.  Blank lines are skipped.
std::vector<progress_point> parse_progress_log(std::string_view text, const std::string& name);

// Reads and parses the progress log at `path`; a missing file is an error.
std::vector<progress_point> read_progress_log(const std::string& path);

}  // namespace cvrp::solve
