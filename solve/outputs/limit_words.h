// The words that the summary, the table and the ending use for a route's
// limits beside the capacity, and for how far an answer runs over its limits.
#pragma once

#include <cstdint>
#include <string>

#include "solve/formats/route_limits.h"

namespace cvrp::solve {

// True where an instance has a duration limit or a service time to tell.
bool has_route_limits(const route_limits& limits);

// "at most 24, with 2.5 of service at each customer", "at most 24", or
// "none, with 2.5 of service at each customer" (a service time without a
// limit changes no answer).
std::string limits_words(const route_limits& limits);

// How an answer is infeasible: "6 units above capacity", "7.5 above the
// route-duration limit" (its routes' durations above the limit, summed),
// or both joined by "and"; "" for a feasible answer.
std::string infeasibility_words(int32_t excess, double duration_excess);

}  // namespace cvrp::solve
