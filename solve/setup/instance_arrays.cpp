#include "solve/setup/instance_arrays.h"

#include <algorithm>
#include <cmath>

#include "data/fatal.h"
#include "solve/formats/vrplib_weights.h"
#include "solve/setup/instance_checks.h"

namespace cvrp::solve {

namespace {

constexpr int64_t largest_int32 = 2147483647;

[[noreturn]] void refuse(const instance_arrays& a, const std::string& problem) {
  throw run_failure(a.name, 0, problem);
}

void check_sizes(const instance_arrays& a) {
  const auto nodes = static_cast<int64_t>(a.demands.size());
  if (nodes < 2) refuse(a, "an instance needs the depot and a customer: 2 demands at least");
  if (nodes > largest_dimension)
    refuse(a, std::to_string(nodes) + " nodes are more than the largest instance accepted, " +
                  std::to_string(largest_dimension));
  if (a.capacity < 1 || a.capacity > largest_int32)
    refuse(a, "capacity " + std::to_string(a.capacity) + " is outside 1..2147483647");
  for (size_t i = 0; i < a.demands.size(); ++i)
    if (a.demands[i] < 0 || a.demands[i] > largest_int32)
      refuse(a, "demand " + std::to_string(a.demands[i]) + " of node " + std::to_string(i) +
                    " is outside 0..2147483647");
  if (a.depot < 0 || a.depot >= nodes)
    refuse(a, "depot " + std::to_string(a.depot) + " is outside 0.." + std::to_string(nodes - 1));
  // As a file's: the depot's demand is not used, and the customers' must
  // total more than 0 for any truck to run.
  int64_t total = 0;
  for (int64_t i = 0; i < nodes; ++i)
    if (i != a.depot) total += a.demands[static_cast<size_t>(i)];
  if (total <= 0) refuse(a, demands_total_problem(total));
  if (a.distances.empty() && a.coordinates.empty())
    refuse(a, "neither distances nor coordinates are given");
}

// The matrix as single-precision distances, row-major.
std::vector<float> given_distances(const instance_arrays& a) {
  const size_t d = a.demands.size();
  if (a.distances.size() != d)
    refuse(a, "the distance matrix has " + std::to_string(a.distances.size()) + " rows for " +
                  std::to_string(d) + " nodes");
  std::vector<float> dist(d * d);
  for (size_t i = 0; i < d; ++i) {
    if (a.distances[i].size() != d)
      refuse(a, "row " + std::to_string(i) + " of the distance matrix has " +
                    std::to_string(a.distances[i].size()) + " entries for " + std::to_string(d) +
                    " nodes");
    for (size_t j = 0; j < d; ++j) {
      const auto w = static_cast<float>(a.distances[i][j]);
      if (!std::isfinite(w))
        refuse(a, "the distance from " + std::to_string(i) + " to " + std::to_string(j) +
                      " does not fit in single precision");
      if (w < 0.0f)
        refuse(a, "the distance from " + std::to_string(i) + " to " + std::to_string(j) +
                      " is negative");
      dist[i * d + j] = w;
    }
  }
  return dist;
}

void read_coordinates(const instance_arrays& a, solve_instance& inst) {
  const size_t d = a.demands.size();
  if (a.coordinates.size() != d)
    refuse(a, std::to_string(a.coordinates.size()) + " coordinates for " + std::to_string(d) +
                  " nodes");
  for (size_t i = 0; i < d; ++i) {
    const std::vector<double>& p = a.coordinates[i];
    if (p.size() != 2 || !std::isfinite(p[0]) || !std::isfinite(p[1]))
      refuse(a, "the coordinates of node " + std::to_string(i) + " are not two finite numbers");
    inst.x.push_back(p[0]);
    inst.y.push_back(p[1]);
  }
}

// Moves the depot's entry to the front; the others keep their order.
template <typename T>
void depot_first(std::vector<T>& v, size_t depot) {
  if (!v.empty())
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(depot),
                v.begin() + static_cast<std::ptrdiff_t>(depot) + 1);
}

void matrix_depot_first(std::vector<float>& dist, size_t d, size_t depot) {
  std::vector<float> moved(d * d);
  const auto node = [&](size_t k) { return k == 0 ? depot : (k <= depot ? k - 1 : k); };
  for (size_t i = 0; i < d; ++i)
    for (size_t j = 0; j < d; ++j) moved[i * d + j] = dist[node(i) * d + node(j)];
  dist = std::move(moved);
}

}  // namespace

solve_instance instance_from_arrays(const instance_arrays& a) {
  check_sizes(a);
  solve_instance inst;
  const size_t d = a.demands.size();
  inst.name = a.name;
  inst.n = static_cast<int32_t>(d - 1);
  inst.capacity = static_cast<int32_t>(a.capacity);
  if (!(a.limits.duration > 0) ||
      (a.limits.duration_limited() && !(a.limits.duration <= largest_route_limit)))
    refuse(a, "a route-duration limit must be above 0 and at most 3.4e38");
  if (!(a.limits.service_time >= 0 && a.limits.service_time <= largest_route_limit))
    refuse(a, "a service time must be a number from 0 to 3.4e38");
  inst.limits = a.limits;
  if (!a.coordinates.empty()) read_coordinates(a, inst);
  if (!a.distances.empty()) {
    inst.dist = given_distances(a);
    inst.distance_rule = "the matrix as given";
    inst.integral_distances =
        std::all_of(inst.dist.begin(), inst.dist.end(), [](float w) { return w == std::floor(w); });
  } else {
    // Computed as each is needed, as the reader leaves a file's: no matrix.
    inst.formula = formula_of("EUC_2D", a.rounding);
    for (size_t i = 0; i < d; ++i) inst.points.push_back({inst.x[i], inst.y[i]});
    if (const auto far = unfit_pair(inst.formula, inst.points))
      refuse(a, "the distance between nodes " + std::to_string(far->first) + " and " +
                    std::to_string(far->second) + " does not fit in single precision");
    inst.distance_rule = distance_rule_words("EUC_2D", "", a.rounding);
    inst.integral_distances = a.rounding == distance_rounding::nearest;
  }
  const auto depot = static_cast<size_t>(a.depot);
  if (!inst.dist.empty()) matrix_depot_first(inst.dist, d, depot);
  depot_first(inst.points, depot);
  for (const int64_t demand : a.demands) inst.demand.push_back(static_cast<int32_t>(demand));
  depot_first(inst.demand, depot);
  depot_first(inst.x, depot);
  depot_first(inst.y, depot);
  prepare_for_runs(inst);
  return inst;
}

}  // namespace cvrp::solve
