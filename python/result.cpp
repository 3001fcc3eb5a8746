#include "python/result.h"

#include <algorithm>
#include <filesystem>

#include "solve/formats/progress_log.h"
#include "solve/formats/sol_file.h"
#include "solve/setup/options.h"

namespace cvrp::python {

namespace {

std::vector<std::vector<int32_t>> routes_of(const std::vector<int32_t>& best) {
  std::vector<std::vector<int32_t>> routes;
  std::vector<int32_t> route;
  for (size_t i = 1; i < best.size(); ++i) {
    if (best[i] != 0) {
      route.push_back(best[i]);
      continue;
    }
    if (!route.empty()) routes.push_back(route);
    route.clear();
  }
  return routes;
}

std::vector<std::pair<double, double>> history_of(const std::string& folder) {
  std::vector<solve::progress_point> points;
  for (const char* log : {"fo_SA.out", "fo_BT.out"}) {
    const std::string path = (std::filesystem::path(folder) / log).string();
    if (!std::filesystem::exists(path)) continue;
    const std::vector<solve::progress_point> read = solve::read_progress_log(path);
    points.insert(points.end(), read.begin(), read.end());
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  std::vector<std::pair<double, double>> history;
  for (const solve::progress_point& p : points) history.emplace_back(p.seconds, p.objective);
  return history;
}

run_settings_used settings_of(const solve::solve_run_request& request, const run_outcome& o,
                              int32_t run_number) {
  run_settings_used s;
  s.method = solve::method_name(request.settings.method);
  s.time = static_cast<double>(request.settings.time_budget);
  s.seed = o.seed;
  s.run = run_number;
  s.max_cycles = request.max_cycles;
  s.max_restarts = request.max_restarts;
  s.max_iterations = request.search.max_iterations;
  s.routes = o.routes;
  s.penalty = request.settings.penalty_weight;
  s.classic = !request.tuned;
  s.deadline = request.deadline_ms < 0 ? -1.0 : static_cast<double>(request.deadline_ms) / 1000;
  s.start = request.initial_name;
  return s;
}

}  // namespace

py_result result_of(const solve::solve_instance& instance, const solve::solve_run_request& request,
                    const solve::solve_run_result& run, int32_t run_number,
                    const std::string& folder) {
  const run_outcome& o = run.outcome;
  py_result r;
  r.routes = routes_of(o.best);
  r.distance = run.length;
  r.objective = static_cast<double>(o.fomin);
  r.feasible = solve::is_feasible(run);
  r.excess = run.excess;
  r.duration_excess = run.duration_excess;
  r.trucks = o.trucks_used;
  r.min_trucks = o.min_trucks;
  r.seconds = o.seconds;
  r.time_to_best = o.best_seconds;
  r.history = history_of(folder);
  r.moves = run.work.moves;
  r.cycles = run.work.cycles;
  r.iterations = run.work.iterations;
  r.restarts = run.work.restarts;
  r.interrupted = run.interrupted;
  r.deadline_reached = run.deadline_reached;
  r.settings = settings_of(request, o, run_number);
  r.best = o.best;
  r.integral = instance.integral_distances;
  return r;
}

std::string sol_text(const py_result& result) {
  return solve::solution_text(result.best, result.distance, result.integral);
}

}  // namespace cvrp::python
