#include "solve/setup/instance_checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/fatal.h"
#include "driver/run.h"

namespace cvrp::solve {

namespace {

// A customer as the file numbers it.
std::string customer_words(const solve_instance& instance, int32_t customer) {
  if (instance.file_node.empty()) return "customer " + std::to_string(customer);
  return "customer " + std::to_string(customer) + " (node " +
         std::to_string(instance.file_node[static_cast<size_t>(customer)]) + " of the file)";
}

}  // namespace

std::string demand_file(const solve_instance& instance) {
  if (!std::filesystem::is_directory(instance.path)) return instance.path;
  return (std::filesystem::path(instance.path) / "demanda.dat").string();
}

std::string demands_total_problem(int64_t total) {
  return "the demands total " + std::to_string(total) +
         ": a positive total is needed for any truck to run";
}

int32_t penalty_in_32_bits(const run_settings& s) {
  return s.method == ils_method ? 0 : s.penalty_weight;
}

void check_round_trips(const solve_instance& instance) {
  const route_limits& limits = instance.limits;
  if (!limits.duration_limited()) return;
  for (int32_t node = 1; node <= instance.n; ++node) {
    const double trip = static_cast<double>(distance(instance, 0, node)) +
                        static_cast<double>(distance(instance, node, 0));
    const double duration = route_duration(limits, trip, 1);
    if (duration > limits.duration) {
      char words[160];
      std::snprintf(words, sizeof words,
                    " takes %.6g alone (there and back, and its service), more than the "
                    "route-duration limit %.6g: no solution could be feasible",
                    duration, limits.duration);
      throw run_failure(instance.path, 0, customer_words(instance, node) + words);
    }
  }
}

void check_demands_of(const solve_instance& instance, const run_settings& s) {
  const std::string demands = demand_file(instance);
  const demand_verdict verdict =
      judge_demands(instance.demand.data(), instance.n, s.capacity, penalty_in_32_bits(s));
  const std::string total = std::to_string(verdict.total);
  if (verdict.fault == demand_fault::too_large)
    throw run_failure(
        demands, 0,
        "the demands total " + total + ", too large for the 32-bit loads and penalties");
  if (verdict.fault == demand_fault::not_positive)
    throw run_failure(demands, 0, demands_total_problem(verdict.total));
  for (int32_t node = 1; node <= instance.n; ++node) {
    const int32_t d = instance.demand[static_cast<size_t>(node)];
    if (d > s.capacity)
      throw run_failure(demands, 0,
                        customer_words(instance, node) + " demands " + std::to_string(d) +
                            ", more than the capacity " + std::to_string(s.capacity) +
                            ": no solution could be feasible");
  }
  check_round_trips(instance);
}

void check_objective_range(const solve_instance& instance, const run_settings& s, int32_t routes) {
  double largest = 0;
  if (!instance.rows.empty()) {
    largest = largest_objective(instance.rows.data(), instance.demand.data(), instance.n, routes,
                                s.capacity, s.penalty_weight);
  } else {
    // Each of the n + routes legs is at most the longest distance.
    int64_t positive = 0;
    for (int32_t node = 1; node <= instance.n; ++node)
      positive += std::max(instance.demand[static_cast<size_t>(node)], 0);
    const int64_t excess = positive > s.capacity ? positive - s.capacity : 0;
    largest = instance.longest_leg * (static_cast<double>(instance.n) + routes) +
              static_cast<double>(excess) * s.penalty_weight;
  }
  if (!fits_single_precision(largest, instance.n + routes)) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", largest);
    throw run_failure(instance.path, 0,
                      std::string("a solution could cost up to ") + value +
                          ", beyond single precision (3.4e38): its sums would be infinite");
  }
}

}  // namespace cvrp::solve
