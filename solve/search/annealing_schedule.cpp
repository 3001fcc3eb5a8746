#include "solve/search/annealing_schedule.h"

#include <algorithm>
#include <cmath>

namespace cvrp::solve {

double temperature(const annealing_schedule& schedule, double progress) {
  if (!(schedule.start > 0) || !(schedule.end > 0)) return 0.0;  // no scale: descents only
  const double t = std::clamp(progress, 0.0, 1.0);
  return schedule.start * std::pow(schedule.end / schedule.start, t);
}

bool accept(double candidate, double current, double temperature, random_source& rng) {
  const double u = 1.0 - rng.unit();  // in (0, 1], so the logarithm is finite
  return candidate < current - temperature * std::log(u);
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
