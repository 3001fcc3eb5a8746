// The one place that says what a proposed route costs beside its length:
// its load above the capacity and its duration above the limit, each at
// the weight the search gives it now.  Every move, recreate and repair
// prices the routes it would make through it, from their summaries.
#pragma once

#include <cstdint>

#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// What a route (or a piece of one) carries for its price: the sum of its
// legs, the demand of its customers and how many they are.
struct route_summary {
  double length = 0;
  int32_t load = 0;
  int32_t customers = 0;
};

class cost_evaluator {
 public:
  cost_evaluator(const search_instance& inst, double load_weight, double duration_weight)
      : capacity_(inst.capacity),
        limits_(inst.limits),
        load_weight_(load_weight),
        duration_weight_(duration_weight) {}

  double load_weight() const { return load_weight_; }
  double duration_weight() const { return duration_weight_; }
  bool duration_limited() const { return limits_.duration_limited(); }
  const route_limits& limits() const { return limits_; }

  // Weight x the load above capacity, + weight x the duration above the
  // limit, of a route of that load and customers, whose length is asked of
  // `length` only where a duration limit needs it: the moves' hot loops
  // then read no length of a route for a capacity alone.
  template <typename Length>
  double penalty(int32_t load, int32_t customers, Length&& length) const {
    const double load_part =
        load > capacity_ ? load_weight_ * static_cast<double>(load - capacity_) : 0.0;
    if (!limits_.duration_limited()) return load_part;
    return load_part + duration_weight_ * duration_excess(limits_, length(), customers);
  }

  // The same of a route's summary.
  double penalty(const route_summary& r) const {
    return penalty(r.load, r.customers, [&] { return r.length; });
  }

  // What the penalty grows by when a route changes from `before` to
  // `after`, its overload's part one product of the change (as an
  // insertion prices it).  Both lengths are taken relative to the route's
  // own, which `length` gives where a duration limit needs it.
  template <typename Length>
  double penalty_change(const route_summary& before, const route_summary& after,
                        Length&& length) const {
    const int32_t over = overload(after.load) - overload(before.load);
    const double change = load_weight_ * static_cast<double>(over);
    if (!limits_.duration_limited()) return change;
    const double base = length();
    return change +
           duration_weight_ * (duration_excess(limits_, base + after.length, after.customers) -
                               duration_excess(limits_, base + before.length, before.customers));
  }

  // Within the capacity and the duration limit.
  bool fits(const route_summary& r) const {
    return r.load <= capacity_ && duration_excess(limits_, r.length, r.customers) == 0;
  }

 private:
  int32_t overload(int32_t load) const { return load > capacity_ ? load - capacity_ : 0; }

  int32_t capacity_;
  route_limits limits_;
  double load_weight_;
  double duration_weight_;
};

}  // namespace cvrp::solve
