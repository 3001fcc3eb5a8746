// What limits a route beside its truck's capacity: its duration, the legs
// it drives and the time spent at each of its customers, at most DISTANCE.
#pragma once

#include <cstdint>
#include <limits>

namespace cvrp::solve {

// The largest DISTANCE and SERVICE_TIME taken: single precision's range,
// as a distance's, so that every duration and its penalty stay finite.
constexpr double largest_route_limit = 3.4028234663852886e38;

struct route_limits {
  double duration = std::numeric_limits<double>::infinity();  // DISTANCE; infinity: none
  double service_time = 0;  // SERVICE_TIME, spent at every customer (not the depot)

  bool duration_limited() const { return duration != std::numeric_limits<double>::infinity(); }
};

// A route's duration from its length and its number of customers.
inline double route_duration(const route_limits& limits, double length, int32_t customers) {
  return length + limits.service_time * customers;
}

// How far a route of that length and number of customers runs over the
// duration limit; 0 within it (and always when there is none).
inline double duration_excess(const route_limits& limits, double length, int32_t customers) {
  const double over = route_duration(limits, length, customers) - limits.duration;
  return over > 0 ? over : 0.0;
}

}  // namespace cvrp::solve
