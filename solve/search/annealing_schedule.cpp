#include "solve/search/annealing_schedule.h"

#include <algorithm>
#include <cmath>

#include "solve/search/penalty_control.h"

namespace cvrp::solve {

annealing_schedule scaled_schedule(double start, double end, double cooled_by,
                                   const search_instance& inst, const neighbour_lists& nb) {
  const double scale = nb.mean_distance > 0 ? nb.mean_distance : first_overload_weight(inst);
  return {start * scale, end * scale, cooled_by};
}

double temperature(const annealing_schedule& schedule, double progress) {
  if (!(schedule.start > 0) || !(schedule.end > 0)) return 0.0;  // no scale: descents only
  const double t = std::clamp(progress / schedule.cooled_by, 0.0, 1.0);
  return schedule.start * std::pow(schedule.end / schedule.start, t);
}

bool accept(double candidate, double current, double temperature, random_source& rng) {
  const double u = 1.0 - rng.unit();  // in (0, 1], so the logarithm is finite
  return candidate < current - temperature * std::log(u);
}

}  // namespace cvrp::solve
