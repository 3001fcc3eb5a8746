#include "solve/search/penalty_control.h"

#include <algorithm>

namespace cvrp::solve {

double first_overload_weight(const search_instance& inst) {
  double trips = 0, demand = 0;
  for (int32_t c = 1; c <= inst.n; ++c) {
    trips += leg(inst, 0, c) + leg(inst, c, 0);
    demand += inst.demand[c];
  }
  return demand > 0 ? std::max(1e-3, trips / std::max(1.0, demand)) : 1.0;
}

namespace {

penalty_control control_from(double weight, double target, int32_t period) {
  penalty_control control;
  control.weight = weight;
  control.lowest = control.weight / 100;
  control.highest = control.weight * 1000;
  control.target = target;
  control.period = std::max(1, period);
  return control;
}

}  // namespace

penalty_control first_penalty_control(const search_instance& inst, double target, int32_t period) {
  return control_from(first_overload_weight(inst), target, period);
}

penalty_control first_duration_control(const search_instance&, double target, int32_t period) {
  return control_from(1.0, target, period);
}

double penalty_target(bool feasible_known, double feasible_target) {
  return feasible_known ? feasible_target : 1.0;
}

bool record_candidate(penalty_control& control, bool feasible) {
  ++control.seen;
  control.feasible += feasible ? 1 : 0;
  if (control.seen < control.period) return false;
  const double share = static_cast<double>(control.feasible) / control.seen;
  control.seen = 0;
  control.feasible = 0;
  const double before = control.weight;
  // A band around the target, so the weight does not flicker at it.
  if (share < control.target - 0.05) control.weight *= 1.2;
  if (share > control.target + 0.05) control.weight *= 0.85;
  control.weight = std::clamp(control.weight, control.lowest, control.highest);
  return control.weight != before;
}

}  // namespace cvrp::solve
