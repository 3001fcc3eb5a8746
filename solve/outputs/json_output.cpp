#include "solve/outputs/json_output.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>

#include "solve/formats/text_file.h"
#include "solve/outputs/summary.h"

namespace cvrp::solve {

namespace {

using json = nlohmann::ordered_json;  // keys in the order written here

json optional_number(std::optional<double> value) { return value ? json(*value) : json(nullptr); }
json optional_bytes(std::optional<int64_t> value) { return value ? json(*value) : json(nullptr); }

// The non-empty routes of a route vector, customers numbered as .sol files
// number them.
json routes_of(const std::vector<int32_t>& best) {
  json routes = json::array();
  json route = json::array();
  for (size_t i = 1; i < best.size(); ++i) {
    if (best[i] != 0) {
      route.push_back(best[i]);
      continue;
    }
    if (!route.empty()) routes.push_back(route);
    route = json::array();
  }
  return routes;
}

// What ended a run: an interrupt, the deadline, or the budget that was
// spent, a count of work (ils's iterations; the annealing's cycles, or the
// tabu search's restarts, that method ending the hybrid's run) or else the
// time.
const char* ending_of(const solve_run_result& r, const solve_run_request& q) {
  if (r.interrupted) return "interrupted";
  if (r.deadline_reached) return "deadline";
  const auto spent = [](int64_t done, int64_t budget) { return budget > 0 && done >= budget; };
  switch (q.settings.method) {
    case ils_method:
      return spent(r.work.iterations, q.search.max_iterations) ? "iterations" : "time";
    case 1: return spent(r.work.cycles, q.max_cycles) ? "cycles" : "time";
    default: return spent(r.work.restarts, q.max_restarts) ? "restarts" : "time";
  }
}

json run_entry(const json_instance& in, size_t index) {
  const solve_run_result& r = (*in.results)[index];
  const run_outcome& o = r.outcome;
  json run;
  run["run"] = in.first_run ? json(*in.first_run + static_cast<int32_t>(index)) : json(nullptr);
  run["seed"] = o.seed;
  run["objective"] = static_cast<double>(o.fomin);  // the float, exactly
  run["distance"] = r.length;
  run["feasible"] = is_feasible(r);
  run["excess"] = r.excess;
  run["duration_excess"] = r.duration_excess;
  run["trucks"] = o.trucks_used;
  run["seconds"] = o.seconds;
  run["time_to_best"] = o.best_seconds;
  run["time_to_first_feasible"] =
      r.first_feasible_seconds >= 0 ? json(r.first_feasible_seconds) : json(nullptr);
  run["ended"] = ending_of(r, *in.request);
  run["moves"] = r.work.moves;
  run["cycles"] = r.work.cycles;
  run["iterations"] = r.work.iterations;
  run["restarts"] = r.work.restarts;
  run["gap"] = in.best_known ? json(gap_to(r.length, *in.best_known)) : json(nullptr);
  run["routes"] = routes_of(o.best);
  return run;
}

json instance_part(const json_instance& in) {
  const solve_instance& i = *in.instance;
  const run_outcome& first = in.results->front().outcome;
  return {{"name", i.name},
          {"path", i.path},
          {"customers", i.n},
          {"capacity", i.capacity},
          {"min_trucks", first.min_trucks},
          {"distances", i.distance_rule},
          {"best_known", optional_number(in.best_known)},
          {"duration_limit", i.limits.duration_limited() ? json(i.limits.duration) : json(nullptr)},
          {"service_time", i.limits.service_time}};
}

json settings_part(const json_instance& in) {
  const solve_run_request& q = *in.request;
  const run_settings& s = q.settings;
  const run_outcome& first = in.results->front().outcome;
  json settings;
  settings["method"] = method_name(s.method);
  settings["time_budget"] = static_cast<double>(s.time_budget);
  settings["annealing_share"] = s.annealing_share;
  settings["max_cycles"] = q.max_cycles > 0 ? json(q.max_cycles) : json(nullptr);
  settings["max_restarts"] = q.max_restarts > 0 ? json(q.max_restarts) : json(nullptr);
  settings["max_iterations"] =
      q.search.max_iterations > 0 ? json(q.search.max_iterations) : json(nullptr);
  settings["deadline"] =
      q.deadline_ms < 0 ? json(nullptr) : json(static_cast<double>(q.deadline_ms) / 1000);
  settings["routes"] = first.routes;
  settings["penalty"] = s.penalty_weight;
  settings["classic"] = !q.tuned;
  settings["diversify_after"] = q.diversify_after;
  settings["start"] = q.initial.empty() ? json(nullptr) : json(q.initial_name);
  settings["jobs"] = in.jobs;
  return settings;
}

// The runs' statistics as the summary of --runs gives them: objectives
// (single precision), the mean time to the first feasible solution over the
// runs that know theirs (null: none does), and gaps of each objective with
// its distance summed in double.
json statistics_part(const json_instance& in) {
  const std::vector<solve_run_result>& results = *in.results;
  const objective_statistics st = statistics_of(results);
  const first_feasible_mean to_feasible = first_feasible_of(results);
  const auto count = static_cast<double>(results.size());
  const int32_t weight = in.request->settings.penalty_weight;
  double exact_sum = 0, to_best = 0;
  int32_t feasible = 0;
  for (const solve_run_result& r : results) {
    exact_sum += exact_objective(r, weight);
    to_best += r.outcome.best_seconds;
    feasible += is_feasible(r) ? 1 : 0;
  }
  const auto run_of = [&](size_t i) {
    return in.first_run ? json(*in.first_run + static_cast<int32_t>(i)) : json(nullptr);
  };
  json statistics = {{"runs", results.size()},
                     {"feasible_runs", feasible},
                     {"best_run", run_of(st.best)},
                     {"worst_run", run_of(st.worst)},
                     {"best_objective", static_cast<double>(results[st.best].outcome.fomin)},
                     {"mean_objective", st.mean},
                     {"worst_objective", static_cast<double>(results[st.worst].outcome.fomin)},
                     {"deviation", results.size() > 1 ? json(st.deviation) : json(nullptr)},
                     {"mean_time_to_best", to_best / count},
                     {"mean_time_to_first_feasible",
                      to_feasible.runs > 0 ? json(to_feasible.seconds) : json(nullptr)}};
  if (in.best_known)
    statistics["gaps"] = {
        {"best", gap_to(exact_objective(results[st.best], weight), *in.best_known)},
        {"mean", gap_to(exact_sum / count, *in.best_known)},
        {"worst", gap_to(exact_objective(results[st.worst], weight), *in.best_known)}};
  else
    statistics["gaps"] = nullptr;
  return statistics;
}

json instance_document(const json_instance& in) {
  json runs = json::array();
  for (size_t i = 0; i < in.results->size(); ++i) runs.push_back(run_entry(in, i));
  return {{"instance", instance_part(in)},
          {"settings", settings_part(in)},
          {"runs", runs},
          {"statistics", statistics_part(in)}};
}

json row_part(const instance_row& row) {
  const auto gap = [&](double d) {
    return row.best_known ? json(gap_to(d, *row.best_known)) : json(nullptr);
  };
  return {{"instance", row.instance},
          {"customers", row.customers},
          {"best_known", optional_number(row.best_known)},
          {"runs", row.runs},
          {"feasible_runs", row.feasible},
          {"best_distance", row.best},
          {"mean_distance", row.mean},
          {"worst_distance", row.worst},
          {"best_gap", gap(row.best)},
          {"mean_gap", gap(row.mean)},
          {"worst_gap", gap(row.worst)},
          {"mean_time_to_best", row.mean_to_best},
          {"mean_seconds", row.mean_seconds}};
}

// The last line of the table, as the table gives it.
json average_part(const std::vector<instance_row>& rows) {
  const table_averages a = averages_of(rows);
  const auto gap = [&](double value) { return a.with_gap > 0 ? json(value) : json(nullptr); };
  return {{"runs", a.runs},
          {"feasible_runs", a.feasible},
          {"best_gap", gap(a.best_gap)},
          {"mean_gap", gap(a.mean_gap)},
          {"worst_gap", gap(a.worst_gap)},
          {"mean_time_to_best", a.to_best},
          {"mean_seconds", a.seconds}};
}

// One line; text that is not UTF-8 (a path, a NAME in Latin-1) gets U+FFFD
// for its bad bytes rather than failing the run's end.
std::string text_of(const json& document) {
  return document.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string instance_json(const json_instance& runs, std::optional<int64_t> peak_bytes) {
  json document = {{"format", json_format}};
  document.update(instance_document(runs));
  document["peak_rss_bytes"] = optional_bytes(peak_bytes);
  return text_of(document);
}

std::string table_json(const std::vector<json_instance>& instances,
                       const std::vector<instance_row>& rows, std::optional<int64_t> peak_bytes) {
  json list = json::array();
  for (size_t i = 0; i < instances.size(); ++i) {
    json entry = instance_document(instances[i]);
    entry["row"] = row_part(rows[i]);
    list.push_back(entry);
  }
  const json document = {{"format", json_format},
                         {"instances", list},
                         {"average", average_part(rows)},
                         {"peak_rss_bytes", optional_bytes(peak_bytes)}};
  return text_of(document);
}

int write_json(const std::string& path, const std::string& text) {
  if (path != "-") {
    write_text_file(path, text);
    return 0;
  }
  return std::fputs(text.c_str(), stdout) < 0 ? (errno != 0 ? errno : EIO) : 0;
}

}  // namespace cvrp::solve
