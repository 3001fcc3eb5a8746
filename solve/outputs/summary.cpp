#include "solve/outputs/summary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/fatal.h"
#include "data/formatted.h"
#include "solve/outputs/limit_words.h"

namespace cvrp::solve {

namespace {

[[gnu::format(printf, 3, 4)]] void add_line(std::string& text, const char* key, const char* format,
                                            ...) {
  // As long as its value makes it: a NAME or a path may be long.
  va_list args;
  va_start(args, format);
  const std::string value = formatted_v(format, args);
  va_end(args);
  std::string label = std::string(key) + ":";
  label.resize(std::max<size_t>(label.size(), 16), ' ');
  text += label + " " + value + "\n";
}

std::string budget_words(int64_t budget) {
  return budget > 0 ? std::to_string(budget) : std::string("none");
}

// The settings that the summary of one run and that of several runs share:
// the instance and the method first, the budgets and the start after the
// seed or the runs.
void instance_lines(std::string& text, const solve_instance& instance, int32_t min_trucks,
                    const run_settings& s) {
  add_line(text, "instance", "%s (%s)", instance.name.c_str(), instance.path.c_str());
  add_line(text, "customers", "%d", instance.n);
  add_line(text, "capacity", "%d", instance.capacity);
  // Only an instance with a duration limit or a service time has the line.
  if (has_route_limits(instance.limits))
    add_line(text, "route duration", "%s", limits_words(instance.limits).c_str());
  add_line(text, "K", "%d", min_trucks);
  add_line(text, "method", "%s", method_name(s.method));
}

void budget_lines(std::string& text, const solve_instance& instance,
                  const solve_run_request& request, int32_t routes) {
  const run_settings& s = request.settings;
  if (s.method == 3)
    add_line(text, "time budget", "%g s, annealing until %g s", static_cast<double>(s.time_budget),
             static_cast<double>(
                 static_cast<float>(static_cast<double>(s.time_budget) * s.annealing_share)));
  else
    add_line(text, "time budget", "%g s", static_cast<double>(s.time_budget));
  if (s.method == ils_method) {
    add_line(text, "max iterations", "%s", budget_words(request.search.max_iterations).c_str());
    add_line(text, "granular", "%d nearest neighbours per customer", request.search.neighbours->k);
  } else {
    add_line(text, "max cycles", "%s", budget_words(request.max_cycles).c_str());
    add_line(text, "max restarts", "%s", budget_words(request.max_restarts).c_str());
  }
  add_line(text, "rounding", "%s", instance.distance_rule.c_str());
  if (request.tuned || s.penalty_weight != 1000)
    add_line(text, "penalty", "%d per unit above capacity (%s)", s.penalty_weight,
             request.penalty_words.c_str());
  if (request.tuned && request.diversify_after > 0)
    add_line(text, "diversify",
             "after %d tabu restart%s without a new best, %d random swaps of the best",
             request.diversify_after, request.diversify_after == 1 ? "" : "s",
             request.perturbation_swaps);
  else if (request.tuned && s.method != ils_method)
    add_line(text, "diversify", "none");
  // Routes that --vehicles gave need no words; the others say their rule.
  if (request.tuned && request.vehicles_words != "given")
    add_line(text, "vehicles", "%d routes in the vector (%s)", routes,
             request.vehicles_words.c_str());
  else if (request.routes)
    add_line(text, "vehicles", "%d routes in the vector", routes);
  if (!request.initial.empty()) add_line(text, "start", "%s", request.initial_name.c_str());
}

// The runs that ended before their budget, and those never started.
void ended_early_lines(std::string& text, const runs_request& request,
                       const std::vector<solve_run_result>& results) {
  std::string deadline, interrupted;
  for (size_t i = 0; i < results.size(); ++i) {
    std::string& list = results[i].interrupted ? interrupted : deadline;
    if (!results[i].interrupted && !results[i].deadline_reached) continue;
    list +=
        (list.empty() ? "" : ", ") + std::to_string(request.runs.first + static_cast<int32_t>(i));
  }
  if (!deadline.empty())
    add_line(text, "deadline", "runs %s ended at it, %g s", deadline.c_str(),
             static_cast<double>(request.base.deadline_ms) / 1000);
  if (!interrupted.empty())
    add_line(text, "interrupted", "runs %s ended early", interrupted.c_str());
  const int32_t last_started = request.runs.first + static_cast<int32_t>(results.size()) - 1;
  if (last_started < request.runs.last)
    add_line(text, "not started", "runs %d-%d (%s)", last_started + 1, request.runs.last,
             request.base.interrupt != nullptr && request.base.interrupt->load() ? "interrupted"
                                                                                 : "a run failed");
}

// The process's peak resident memory in MB, 10^6 bytes.
void peak_memory_line(std::string& text, std::optional<int64_t> peak_bytes, const char* whose) {
  if (peak_bytes)
    add_line(text, "peak memory", "%.1f MB%s", static_cast<double>(*peak_bytes) / 1e6, whose);
  else
    add_line(text, "peak memory", "unknown");
}

double gap_percent(double value, double best_known) {
  return (value - best_known) / best_known * 100.0;
}

}  // namespace

std::string solve_summary(const solve_instance& instance, const solve_run_request& request,
                          const solve_run_result& result, std::optional<double> best_known,
                          std::optional<int64_t> peak_bytes) {
  const run_outcome& o = result.outcome;
  const work_done& w = result.work;
  std::string text;
  instance_lines(text, instance, o.min_trucks, request.settings);
  if (request.seed)
    add_line(text, "seed", "%u", o.seed);
  else
    add_line(text, "seed", "%u (run %d)", o.seed, request.run);
  budget_lines(text, instance, request, o.routes);
  // The objective as the searches sum it (the figure cvrp prints); the
  // distance and the gap from the length summed in double.
  add_line(text, "best objective", "%f (single-precision sum, as in resultados.dat)",
           static_cast<double>(o.fomin));
  add_line(text, "distance", "%f", result.length);
  if (is_feasible(result))
    add_line(text, "feasible", "yes");
  else
    add_line(text, "feasible", "no: %s",
             infeasibility_words(result.excess, result.duration_excess).c_str());
  add_line(text, "trucks", "%d used, minimum %d", o.trucks_used, o.min_trucks);
  if (request.settings.method == ils_method) {
    add_line(text, "moves", "%lld evaluated, %.0f per second", static_cast<long long>(w.moves),
             o.seconds > 0 ? static_cast<double>(w.moves) / o.seconds : 0.0);
    add_line(text, "iterations", "%lld of ruin and recreate, %lld local-search descents",
             static_cast<long long>(w.iterations), static_cast<long long>(w.descents));
  } else {
    add_line(text, "moves", "%lld in %lld cooling cycles", static_cast<long long>(w.moves),
             static_cast<long long>(w.cycles));
    add_line(text, "iterations", "%lld in %lld restarts", static_cast<long long>(w.iterations),
             static_cast<long long>(w.restarts));
  }
  add_line(text, "seconds", "%.3f", o.seconds);
  if (request.tuned) add_line(text, "time to best", "%.3f s", o.best_seconds);
  if (result.first_feasible_seconds >= 0)
    add_line(text, "first feasible", "%.3f s", result.first_feasible_seconds);
  else
    add_line(text, "first feasible", "none");
  if (result.interrupted)
    add_line(text, "ended", "interrupted: the best solution so far");
  else if (result.deadline_reached)
    add_line(text, "ended", "at the deadline, %g s",
             static_cast<double>(request.deadline_ms) / 1000);
  if (best_known)
    add_line(text, "gap", "%.2f%% to the best known %g", gap_percent(result.length, *best_known),
             *best_known);
  peak_memory_line(text, peak_bytes, "");
  return text;
}

objective_statistics statistics_of(const std::vector<solve_run_result>& results) {
  objective_statistics st;
  double sum = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const double fomin = results[i].outcome.fomin;
    sum += fomin;
    if (fomin < results[st.best].outcome.fomin) st.best = i;
    if (fomin > results[st.worst].outcome.fomin) st.worst = i;
  }
  const double count = static_cast<double>(results.size());
  st.mean = sum / count;
  double squares = 0;
  for (const solve_run_result& r : results) {
    const double d = static_cast<double>(r.outcome.fomin) - st.mean;
    squares += d * d;
  }
  if (results.size() > 1) st.deviation = std::sqrt(squares / (count - 1));
  return st;
}

first_feasible_mean first_feasible_of(const std::vector<solve_run_result>& results) {
  first_feasible_mean mean;
  double sum = 0;
  for (const solve_run_result& r : results) {
    if (r.first_feasible_seconds < 0) continue;
    sum += r.first_feasible_seconds;
    ++mean.runs;
  }
  if (mean.runs > 0) mean.seconds = sum / mean.runs;
  return mean;
}

std::string runs_summary(const solve_instance& instance, const runs_request& request,
                         const std::vector<solve_run_result>& results,
                         std::optional<double> best_known, std::optional<int64_t> peak_bytes) {
  const run_outcome& first = results.front().outcome;
  const int32_t first_run = request.runs.first;
  const auto count = static_cast<int32_t>(results.size());
  std::string text;
  instance_lines(text, instance, first.min_trucks, request.base.settings);
  add_line(text, "runs", "%d-%d, %d at a time", first_run, request.runs.last,
           std::min(request.jobs, count));
  budget_lines(text, instance, request.base, first.routes);

  const bool tuned = request.base.tuned;
  char line[160];
  std::snprintf(line, sizeof line, "\n%5s %10s %15s %15s %7s %10s%s\n", "run", "seed",
                "best objective", "distance", "trucks", "seconds", tuned ? "    to best" : "");
  text += line;
  std::string overloaded, too_long;  // runs above capacity, above the duration limit
  double to_best = 0;
  for (int32_t i = 0; i < count; ++i) {
    const run_outcome& o = results[static_cast<size_t>(i)].outcome;
    std::snprintf(line, sizeof line, "%5d %10u %15.6f %15.6f %7d %10.3f", first_run + i, o.seed,
                  static_cast<double>(o.fomin), results[static_cast<size_t>(i)].length,
                  o.trucks_used, o.seconds);
    text += line;
    if (tuned) {
      std::snprintf(line, sizeof line, " %10.3f", o.best_seconds);
      text += line;
    }
    text += "\n";
    to_best += o.best_seconds;
    const solve_run_result& r = results[static_cast<size_t>(i)];
    if (r.excess > 0)
      overloaded += (overloaded.empty() ? "" : ", ") + std::to_string(first_run + i);
    if (r.duration_excess > 0)
      too_long += (too_long.empty() ? "" : ", ") + std::to_string(first_run + i);
  }
  text += "\n";
  ended_early_lines(text, request, results);

  const objective_statistics st = statistics_of(results);
  const auto run_of = [&](size_t i) { return first_run + static_cast<int32_t>(i); };
  add_line(text, "best objective", "%f (run %d)",
           static_cast<double>(results[st.best].outcome.fomin), run_of(st.best));
  add_line(text, "mean objective", "%f", st.mean);
  add_line(text, "worst objective", "%f (run %d)",
           static_cast<double>(results[st.worst].outcome.fomin), run_of(st.worst));
  if (count > 1)
    add_line(text, "std deviation", "%f (n - 1 in the divisor)", st.deviation);
  else
    add_line(text, "std deviation", "none (one run)");
  if (tuned) add_line(text, "time to best", "%.3f s on average", to_best / count);
  const first_feasible_mean to_feasible = first_feasible_of(results);
  if (to_feasible.runs > 0)
    add_line(text, "first feasible", "%.3f s on average (%d of %d runs found one)",
             to_feasible.seconds, to_feasible.runs, count);
  else
    add_line(text, "first feasible", "none");
  std::string faults;
  if (!overloaded.empty()) faults = "runs " + overloaded + " above capacity";
  if (!too_long.empty())
    faults += (faults.empty() ? "runs " : ", runs ") + too_long + " above the route-duration limit";
  if (faults.empty())
    add_line(text, "feasible", "yes, every run");
  else
    add_line(text, "feasible", "no: %s", faults.c_str());
  if (best_known) {
    // The gaps of the same runs' objectives, their distances summed in double.
    const int32_t weight = request.base.settings.penalty_weight;
    double exact_sum = 0;
    for (const solve_run_result& r : results) exact_sum += exact_objective(r, weight);
    add_line(text, "gap", "best %.2f%%, mean %.2f%%, worst %.2f%% to the best known %g",
             gap_percent(exact_objective(results[st.best], weight), *best_known),
             gap_percent(exact_sum / count, *best_known),
             gap_percent(exact_objective(results[st.worst], weight), *best_known), *best_known);
  }
  peak_memory_line(text, peak_bytes, ", the whole process");
  return text;
}

}  // namespace cvrp::solve
