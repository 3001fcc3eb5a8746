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

int32_t default_method(bool classic) { return classic ? 3 : ils_method; }

std::optional<int32_t> method_number(const std::string& name) {
  for (int32_t method = 1; method <= ils_method; ++method)
    if (name == method_name(method)) return method;
  return std::nullopt;
}

const char* method_name(int32_t method) {
  switch (method) {
    case 2: return "tabu";
    case 3: return "hybrid";
    case ils_method: return "ils";
    default: return "annealing";
  }
}

std::string method_names(const std::string& separator) {
  std::string names;
  for (int32_t m = 1; m <= ils_method; ++m)
    names += (names.empty() ? "" : separator) + std::string(method_name(m));
  return names;
}

double deadline_seconds(const solve_options& options, float time_budget) {
  if (options.deadline) return *options.deadline;
  const double budget = time_budget;
  return budget + std::max(2.0, budget / 10);
}

}  // namespace cvrp::solve
