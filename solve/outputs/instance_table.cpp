#include "solve/outputs/instance_table.h"

#include <algorithm>
#include <cstdio>

#include "data/formatted.h"
#include "solve/outputs/limit_words.h"

namespace cvrp::solve {

namespace {

std::string format(const char* f, double x) {
  char text[64];
  std::snprintf(text, sizeof text, f, x);
  return text;
}

std::string ratio(int32_t a, int32_t b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

table_averages averages_of(const std::vector<instance_row>& rows) {
  table_averages a;
  for (const instance_row& r : rows) {
    a.runs += r.runs;
    a.feasible += r.feasible;
    a.to_best += r.mean_to_best / static_cast<double>(rows.size());
    a.seconds += r.mean_seconds / static_cast<double>(rows.size());
    if (!r.best_known) continue;
    ++a.with_gap;
    a.best_gap += gap_to(r.best, *r.best_known);
    a.mean_gap += gap_to(r.mean, *r.best_known);
    a.worst_gap += gap_to(r.worst, *r.best_known);
  }
  if (a.with_gap > 0) {
    a.best_gap /= a.with_gap;
    a.mean_gap /= a.with_gap;
    a.worst_gap /= a.with_gap;
  }
  return a;
}

double gap_to(double distance, double best_known) {
  return (distance - best_known) / best_known * 100.0;
}

instance_row row_of(const std::string& instance, int32_t customers,
                    std::optional<double> best_known,
                    const std::vector<solve_run_result>& results) {
  instance_row row;
  row.instance = instance;
  row.customers = customers;
  row.best_known = best_known;
  row.runs = static_cast<int32_t>(results.size());
  row.best = results.front().length;
  row.worst = row.best;
  const double count = static_cast<double>(results.size());
  for (const solve_run_result& r : results) {
    const double d = r.length;
    row.best = std::min(row.best, d);
    row.worst = std::max(row.worst, d);
    row.mean += d / count;
    row.mean_to_best += r.outcome.best_seconds / count;
    row.mean_seconds += r.outcome.seconds / count;
    if (is_feasible(r)) ++row.feasible;
  }
  return row;
}

std::string instance_table_text(const std::vector<instance_row>& rows) {
  size_t width = std::string("instance").size();
  for (const instance_row& r : rows) width = std::max(width, r.instance.size());
  const int w = static_cast<int>(width);
  std::string text = formatted("%-*s %6s %12s %9s %12s %12s %12s %9s %9s %9s %9s %9s\n", w,
                               "instance", "n", "bks", "feasible", "best", "mean", "worst",
                               "gap best", "gap mean", "gap worst", "to best", "seconds");
  const auto gap = [](double d, const std::optional<double>& bks) {
    return bks ? format("%.2f%%", gap_to(d, *bks)) : std::string("-");
  };
  for (const instance_row& r : rows) {
    text += formatted("%-*s %6d %12s %9s %12.2f %12.2f %12.2f %9s %9s %9s %9.1f %9.1f\n", w,
                      r.instance.c_str(), r.customers,
                      r.best_known ? format("%.10g", *r.best_known).c_str() : "none",
                      ratio(r.feasible, r.runs).c_str(), r.best, r.mean, r.worst,
                      gap(r.best, r.best_known).c_str(), gap(r.mean, r.best_known).c_str(),
                      gap(r.worst, r.best_known).c_str(), r.mean_to_best, r.mean_seconds);
  }
  const table_averages a = averages_of(rows);
  const auto mean_gap = [&](double g) {
    return a.with_gap > 0 ? format("%.2f%%", g) : std::string("-");
  };
  text +=
      formatted("%-*s %6s %12s %9s %12s %12s %12s %9s %9s %9s %9.1f %9.1f\n", w, "average", "", "",
                ratio(a.feasible, a.runs).c_str(), "", "", "", mean_gap(a.best_gap).c_str(),
                mean_gap(a.mean_gap).c_str(), mean_gap(a.worst_gap).c_str(), a.to_best, a.seconds);
  std::string limited;
  for (const instance_row& r : rows)
    if (has_route_limits(r.limits))
      limited += (limited.empty() ? "" : "; ") + r.instance + " " + limits_words(r.limits);
  if (!limited.empty()) text += "route duration: " + limited + "\n";
  return text;
}

std::string instance_table_csv(const std::vector<instance_row>& rows) {
  std::string text =
      "instance,customers,bks,runs,feasible,best,mean,worst,gap_best_pct,gap_mean_pct,"
      "gap_worst_pct,mean_time_to_best_s,mean_seconds\n";
  const auto gap = [](double d, const std::optional<double>& bks) {
    return bks ? format("%.4f", gap_to(d, *bks)) : std::string();
  };
  for (const instance_row& r : rows) {
    // A name with a comma or a quote is quoted, its quotes doubled.
    std::string name = r.instance;
    if (name.find_first_of(",\"") != std::string::npos) {
      std::string quoted = "\"";
      for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      name = quoted + "\"";
    }
    text += name + "," + std::to_string(r.customers) + "," +
            (r.best_known ? format("%.10g", *r.best_known) : std::string()) + "," +
            std::to_string(r.runs) + "," + std::to_string(r.feasible) + "," +
            format("%.6f", r.best) + "," + format("%.6f", r.mean) + "," + format("%.6f", r.worst) +
            "," + gap(r.best, r.best_known) + "," + gap(r.mean, r.best_known) + "," +
            gap(r.worst, r.best_known) + "," + format("%.3f", r.mean_to_best) + "," +
            format("%.3f", r.mean_seconds) + "\n";
  }
  const table_averages a = averages_of(rows);
  const auto mean_gap = [&](double g) {
    return a.with_gap > 0 ? format("%.4f", g) : std::string();
  };
  text += "average,,," + std::to_string(a.runs) + "," + std::to_string(a.feasible) + ",,,," +
          mean_gap(a.best_gap) + "," + mean_gap(a.mean_gap) + "," + mean_gap(a.worst_gap) + "," +
          format("%.3f", a.to_best) + "," + format("%.3f", a.seconds) + "\n";
  return text;
}

}  // namespace cvrp::solve
