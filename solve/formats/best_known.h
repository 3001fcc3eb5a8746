// --bks auto: the best known distance of an instance from the files that
// come with it, as the public instance sets give it.
#pragma once

#include <optional>
#include <string>

namespace cvrp::solve {

struct best_known_value {
  double value = 0;
  std::string source;  // "FILE.sol" or "COMMENT", for the summary
};

// The value of the first "Cost" line of the .sol file of the same name
// beside `instance_path` (X-n101-k25.vrp: X-n101-k25.sol); else a best or
// optimal value in `comment` ("Optimal value: 521", "Best value: 1053", or
// a COMMENT that is a number alone, as the Christofides files give it);
// else none.
std::optional<best_known_value> best_known_of(const std::string& instance_path,
                                              const std::string& comment);

// The number that a COMMENT gives as a best or optimal value, if any.
std::optional<double> best_known_in_comment(const std::string& comment);

}  // namespace cvrp::solve
