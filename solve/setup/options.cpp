#include "solve/setup/options.h"

#include <algorithm>

namespace cvrp::solve {

run_settings settings_from(const solve_options& options, int32_t n, int32_t capacity) {
  run_settings s = settings_for(n, capacity);
  s.method = options.method;
  if (options.time_budget) s.time_budget = *options.time_budget;
  if (options.annealing_share) s.annealing_share = *options.annealing_share;
  s.first_run = options.run;
  s.last_run = options.run;
  return s;
}

const char* method_name(int32_t method) {
  switch (method) {
    case 2: return "tabu";
    case 3: return "hybrid";
    default: return "annealing";
  }
}

namespace {

// Method numbers are small: every number up to here is asked its name.
constexpr int32_t highest_method_number = 64;

}  // namespace

std::optional<int32_t> method_number(const std::string& name) {
  for (int32_t m = 1; m <= highest_method_number; ++m)
    if (name == method_name(m)) return m;
  return std::nullopt;
}

std::string method_names(const std::string& separator) {
  std::string names;
  for (int32_t m = 1; m <= highest_method_number; ++m) {
    const std::string name = method_name(m);
    if (method_number(name) != m) continue;  // a number the dispatch treats as another
    names += (names.empty() ? "" : separator) + name;
  }
  return names;
}

double deadline_seconds(const solve_options& options, float time_budget) {
  if (options.deadline) return *options.deadline;
  const double budget = time_budget;
  return budget + std::max(2.0, budget / 10);
}

}  // namespace cvrp::solve
