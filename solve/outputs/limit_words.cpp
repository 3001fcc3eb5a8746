#include "solve/outputs/limit_words.h"

#include "data/formatted.h"

namespace cvrp::solve {

bool has_route_limits(const route_limits& limits) {
  return limits.duration_limited() || limits.service_time > 0;
}

std::string limits_words(const route_limits& limits) {
  // The file's values as it wrote them (%.10g holds CMT's 1040 and 2.5 alike).
  std::string words =
      limits.duration_limited() ? formatted("at most %.10g", limits.duration) : std::string("none");
  if (limits.service_time > 0)
    words += formatted(", with %.10g of service at each customer", limits.service_time);
  return words;
}

std::string infeasibility_words(int32_t excess, double duration_excess) {
  std::string words;
  if (excess > 0) words = formatted("%d units above capacity", excess);
  if (duration_excess > 0)
    words += formatted("%s%g above the route-duration limit", words.empty() ? "" : " and ",
                       duration_excess);
  return words;
}

}  // namespace cvrp::solve
