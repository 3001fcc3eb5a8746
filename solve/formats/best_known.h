// --bks auto: the best known distance of an instance from the files that
// come with it, as the public instance sets give it.
#pragma once

#include <optional>
#include <string>

namespace cvrp::solve {

// The smallest best known distance taken (--bks VALUE, or a file's or
// COMMENT's value with --bks auto).  The gap divides by it: every distance
// a run can give is below single precision's largest, 3.4e38, so from this
// value up the gap stays a finite number (at most 3.4e46 %), while 1e-300
// would overflow it to infinity.  No real instance's distance is smaller.
constexpr double smallest_best_known = 1e-6;

struct best_known_value {
  double value = 0;
  std::string source;  // "FILE.sol" or "COMMENT", for the summary
};

// The value of the first "Cost" line of the .sol file of the same name
// beside `instance_path` (X-n101-k25.vrp: X-n101-k25.sol); else a best or
// optimal value in `comment` ("Optimal value: 521", "Best value: 1053", or
// a COMMENT that is a number alone, as the Christofides files give it);
// else none.  A value below smallest_best_known counts as none.
std::optional<best_known_value> best_known_of(const std::string& instance_path,
                                              const std::string& comment);

// The number that a COMMENT gives as a best or optimal value, if any.
std::optional<double> best_known_in_comment(const std::string& comment);

}  // namespace cvrp::solve
