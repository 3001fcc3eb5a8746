#include "solve/pictures/progress_svg.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/fatal.h"
#include "solve/formats/text_file.h"
#include "solve/pictures/svg_plot.h"

namespace cvrp::solve {

namespace {

// Layout in pixels: the panel of the whole run, the panel of its first
// seconds below it when there is one, the legend to the right.
constexpr double margin_left = 84, margin_top = 66, plot_w = 620;
constexpr double whole_h = 320, start_h = 210, start_gap = 82, margin_bottom = 52;
constexpr double legend_gap = 24, legend_row = 18, legend_w = 230;
constexpr const char* annealing_colour = "#f28e2b";
constexpr const char* tabu_colour = "#4e79a7";
constexpr const char* bks_colour = "#2e7d32";
constexpr const char* annealing_dash = "5 3";  // with several runs, colour tells the run

// The last objective of a run: the best it found.
double final_objective(const progress_run& run) {
  return run.tabu.empty() ? run.annealing.back().objective : run.tabu.back().objective;
}

// When the run found its best.
double last_line(const progress_run& run) {
  return run.tabu.empty() ? run.annealing.back().seconds : run.tabu.back().seconds;
}

double run_end(const progress_run& run) { return std::max(run.end_seconds, last_line(run)); }

// The best of a run at a sensible early point, up to which the y range
// reaches: where the tabu search takes over from the annealing, or else the
// best at a twentieth of the run, past the huge penalised values of the
// random start.
double early_objective(const progress_run& run) {
  if (!run.annealing.empty() && !run.tabu.empty()) return run.tabu.front().objective;
  const std::vector<progress_point>& log = run.tabu.empty() ? run.annealing : run.tabu;
  const double at = 0.05 * run_end(run);
  double best = log.front().objective;
  for (const progress_point& p : log)
    if (p.seconds <= at) best = p.objective;
  return best;
}

// A round number of seconds at or above `seconds`.
double round_up(double seconds) {
  const std::vector<double> ticks = axis_ticks(0, seconds, 5);
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : seconds;
  return std::ceil(seconds / step - 1e-9) * step;
}

std::string fixed2(double value) { return svg_number(value, 2); }

// One panel: the runs from second 0 to x_end, over the objective range
// [y_lo, y_hi], in the plot box at `top` of `height` pixels.  The ids and
// classes of the whole run's panel carry no prefix, those of the other
// "start-".
struct panel {
  std::string prefix;
  double x_end, y_lo, y_hi;
  double top, height;
};

void draw_panel(svg_document& doc, const std::vector<const progress_run*>& drawn,
                const std::optional<double>& bks, const panel& p) {
  const bool several = drawn.size() > 1;
  const linear_scale sx{0, p.x_end, margin_left, margin_left + plot_w};
  const linear_scale sy{p.y_lo, p.y_hi, p.top + p.height, p.top};
  // Points far off the plot are pulled to just beyond its edge: the clip
  // hides them and the numbers stay small.
  const auto pixels = [&](const std::vector<svg_point>& steps) {
    std::vector<svg_point> out;
    for (const svg_point& s : steps)
      out.push_back({std::clamp(scaled(sx, s.x), margin_left - 20, margin_left + plot_w + 20),
                     std::clamp(scaled(sy, s.y), p.top - 20, p.top + p.height + 20)});
    return out;
  };
  const std::string clip = p.prefix + "plot-area";
  svg_open(doc, "clipPath", {{"id", clip}});
  svg_empty(doc, "rect",
            {{"x", svg_number(margin_left)},
             {"y", svg_number(p.top)},
             {"width", svg_number(plot_w)},
             {"height", svg_number(p.height)}});
  svg_close(doc);
  draw_axes(doc, sx, sy, "seconds of run time", "best objective", 8,
            std::max(4, static_cast<int>(p.height / 50)));

  svg_open(doc, "g", {{"clip-path", "url(#" + clip + ")"}, {"fill", "none"}});
  if (bks) {
    const std::string y = svg_number(scaled(sy, *bks));
    svg_empty(doc, "line",
              {{"class", p.prefix + "bks"},
               {"x1", svg_number(margin_left)},
               {"y1", y},
               {"x2", svg_number(margin_left + plot_w)},
               {"y2", y},
               {"stroke", bks_colour},
               {"stroke-width", "1.5"},
               {"stroke-dasharray", "8 4"}});
  }
  for (size_t r = 0; r < drawn.size(); ++r) {
    const progress_run& run = *drawn[r];
    const std::string id = p.prefix + "run-" + std::to_string(r + 1);
    const std::string colour = palette_colour(static_cast<int>(r));
    if (!run.annealing.empty()) {
      const double until = run.tabu.empty() ? run_end(run) : run.tabu.front().seconds;
      svg_empty(
          doc, "polyline",
          {{"class", p.prefix + "annealing"},
           {"id", id + "-annealing"},
           {"points",
            svg_points(pixels(progress_steps(thinned_progress(run.annealing, p.x_end), until)))},
           {"stroke", several ? colour : annealing_colour},
           {"stroke-width", "2"},
           {"stroke-dasharray", several ? annealing_dash : "none"}});
    }
    if (!run.tabu.empty())
      svg_empty(
          doc, "polyline",
          {{"class", p.prefix + "tabu"},
           {"id", id + "-tabu"},
           {"points",
            svg_points(pixels(progress_steps(thinned_progress(run.tabu, p.x_end), run_end(run))))},
           {"stroke", several ? colour : tabu_colour},
           {"stroke-width", "2"}});
  }
  // Where the tabu search takes over: a faint rule across the plot and a
  // ring on the line.
  for (size_t r = 0; r < drawn.size(); ++r) {
    const progress_run& run = *drawn[r];
    if (run.annealing.empty() || run.tabu.empty()) continue;
    const std::string x = svg_number(scaled(sx, run.tabu.front().seconds));
    svg_empty(doc, "line",
              {{"x1", x},
               {"y1", svg_number(p.top)},
               {"x2", x},
               {"y2", svg_number(p.top + p.height)},
               {"stroke", "#bbb"},
               {"stroke-dasharray", "2 3"}});
    svg_empty(doc, "circle",
              {{"class", p.prefix + "takeover"},
               {"cx", x},
               {"cy", svg_number(scaled(sy, run.tabu.front().objective))},
               {"r", "4.5"},
               {"fill", "white"},
               {"stroke-width", "2"},
               {"stroke", several ? palette_colour(static_cast<int>(r)) : tabu_colour}});
  }
  svg_close(doc);
}

void legend_line(svg_document& doc, double x, double y, const std::string& colour,
                 const std::string& dash, const std::string& text) {
  svg_empty(doc, "line",
            {{"x1", svg_number(x)},
             {"y1", svg_number(y - 4)},
             {"x2", svg_number(x + 24)},
             {"y2", svg_number(y - 4)},
             {"stroke", colour},
             {"stroke-width", "2.5"},
             {"stroke-dasharray", dash}});
  svg_text(doc, "text", {{"x", svg_number(x + 32)}, {"y", svg_number(y)}}, text);
}

void draw_legend(svg_document& doc, const std::vector<const progress_run*>& drawn,
                 const progress_title& title) {
  const std::optional<double>& bks = title.bks;
  // The annealing's entries only where a run annealed: ils logs no fo_SA.out.
  bool annealed = false;
  for (const progress_run* run : drawn) annealed = annealed || !run->annealing.empty();
  const bool several = drawn.size() > 1;
  const double x = margin_left + plot_w + legend_gap;
  double y = margin_top + 12;
  svg_open(doc, "g", {{"class", "legend"}, {"font-size", "12"}});
  if (several)
    for (size_t r = 0; r < drawn.size(); ++r, y += legend_row)
      legend_line(doc, x, y, palette_colour(static_cast<int>(r)), "none", drawn[r]->label);
  if (annealed) {
    legend_line(doc, x, y, several ? "#555" : annealing_colour, several ? annealing_dash : "none",
                "simulated annealing");
    y += legend_row;
  }
  legend_line(doc, x, y, several ? "#555" : tabu_colour, "none", title.search);
  y += legend_row;
  if (annealed) {
    svg_empty(doc, "circle",
              {{"cx", svg_number(x + 12)},
               {"cy", svg_number(y - 4)},
               {"r", "4.5"},
               {"fill", "white"},
               {"stroke-width", "2"},
               {"stroke", several ? "#555" : tabu_colour}});
    svg_text(doc, "text", {{"x", svg_number(x + 32)}, {"y", svg_number(y)}},
             title.search + " takes over");
    y += legend_row;
  }
  if (bks) legend_line(doc, x, y, bks_colour, "8 4", "best known " + fixed2(*bks));
  svg_close(doc);
}

}  // namespace

std::vector<progress_point> thinned_progress(std::span<const progress_point> points, double x_end) {
  if (points.size() <= thinned_log_lines) return {points.begin(), points.end()};
  const double buckets = static_cast<double>(progress_buckets);
  const double per_second = buckets / (x_end > 0 ? x_end : 1);
  const auto bucket = [&](size_t i) {
    return std::clamp(std::floor(points[i].seconds * per_second), 0.0, buckets);
  };
  std::vector<progress_point> kept;
  for (size_t first = 0, end = 0; first < points.size(); first = end) {
    size_t lowest = first, highest = first;
    for (end = first + 1; end < points.size() && bucket(end) == bucket(first); ++end) {
      if (points[end].objective < points[lowest].objective) lowest = end;
      if (points[end].objective > points[highest].objective) highest = end;
    }
    std::array<size_t, 4> picks = {first, lowest, highest, end - 1};
    std::sort(picks.begin(), picks.end());
    for (size_t k = 0; k < picks.size(); ++k)
      if (k == 0 || picks[k] != picks[k - 1]) kept.push_back(points[picks[k]]);
  }
  return kept;
}

std::vector<svg_point> progress_steps(std::span<const progress_point> points, double end_seconds) {
  std::vector<svg_point> steps;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) steps.push_back({points[i].seconds, points[i - 1].objective});
    steps.push_back({points[i].seconds, points[i].objective});
  }
  if (!points.empty() && end_seconds > points.back().seconds)
    steps.push_back({end_seconds, points.back().objective});
  return steps;
}

std::string progress_svg(std::span<const progress_run> runs, const progress_title& title) {
  std::vector<const progress_run*> drawn;
  for (const progress_run& run : runs)
    if (!run.annealing.empty() || !run.tabu.empty()) drawn.push_back(&run);
  if (drawn.empty()) throw run_failure("progress picture: no progress lines to draw");

  // The y range: from a little below the best (or the best known) to the
  // best at an early point, at least 5% and at most 25% above the best, so
  // the penalised start never squashes the end of the search; and high
  // enough for the end of every run.
  double best = final_objective(*drawn[0]), worst = best, early = early_objective(*drawn[0]);
  size_t best_run = 0;
  double x_max = 0, last_best = 0;
  for (size_t r = 0; r < drawn.size(); ++r) {
    if (final_objective(*drawn[r]) < best) best = final_objective(*drawn[r]), best_run = r;
    worst = std::max(worst, final_objective(*drawn[r]));
    early = std::max(early, early_objective(*drawn[r]));
    x_max = std::max(x_max, run_end(*drawn[r]));
    last_best = std::max(last_best, last_line(*drawn[r]));
  }
  const double size = std::max(std::abs(best), 1.0);
  double lo = best, hi = std::clamp(early, best + 0.05 * size, best + 0.25 * size);
  hi = std::max(hi, worst + 0.02 * size);
  if (title.bks) lo = std::min(lo, *title.bks), hi = std::max(hi, *title.bks);
  const double span = hi - lo;
  if (x_max <= 0) x_max = 1;
  // When every new best came early in the run (the built-in run finds its
  // last within seconds of 300), the whole run shows little more than a
  // drop at the left edge: the first seconds get a panel of their own.
  const double start_end = round_up(1.25 * last_best);
  const bool start_panel = last_best > 0 && start_end <= 0.3 * x_max;

  const int legend_rows =
      (drawn.size() > 1 ? static_cast<int>(drawn.size()) : 0) + 3 + (title.bks ? 1 : 0);
  const double plots_h = whole_h + (start_panel ? start_gap + start_h : 0);
  const double height =
      margin_top + std::max(plots_h + margin_bottom, legend_rows * legend_row + 20);
  svg_document doc = svg_begin(margin_left + plot_w + legend_gap + legend_w, std::ceil(height));
  svg_empty(doc, "rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});

  std::string subtitle = drawn.size() > 1 ? "best of " + std::to_string(drawn.size()) + " runs " +
                                                fixed2(best) + ", " + drawn[best_run]->label
                                          : "best " + fixed2(best);
  if (title.bks) {
    subtitle += "  \xc2\xb7  best known " + fixed2(*title.bks);
    if (*title.bks != 0)
      subtitle += "  \xc2\xb7  gap " + fixed2(100 * (best - *title.bks) / *title.bks) + " %";
  }
  svg_heading(doc, margin_left,
              title.name + (title.name.empty() ? "" : ": ") + "best objective over time", subtitle);

  const double y_lo = lo - 0.08 * span, y_hi = hi + 0.04 * span;
  draw_panel(doc, drawn, title.bks, {"", x_max, y_lo, y_hi, margin_top, whole_h});
  if (start_panel) {
    const double top = margin_top + whole_h + start_gap;
    svg_text(doc, "text",
             {{"x", svg_number(margin_left)},
              {"y", svg_number(top - 12)},
              {"font-size", "13"},
              {"font-weight", "bold"},
              {"class", "start-title"}},
             "The first " + svg_number(start_end, tick_decimals(axis_ticks(0, start_end, 5))) +
                 " seconds");
    draw_panel(doc, drawn, title.bks, {"start-", start_end, y_lo, y_hi, top, start_h});
  }
  draw_legend(doc, drawn, title);
  return svg_end(doc);
}

void write_progress_svg(const std::string& path, std::span<const progress_run> runs,
                        const progress_title& title) {
  write_text_file(path, progress_svg(runs, title));
}

}  // namespace cvrp::solve
