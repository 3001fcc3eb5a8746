/*
 * Places data on a plot and draws what surrounds it. A linear_scale is the common currency:
 * draw_axes takes its frame from the pixel ends of two scales and its tick values from their data
 * ends, then sends each tick back through the scale to find its pixel. Nothing here keeps state
 * between calls; output is appended to the caller's document.
 */
#include "solve/pictures/svg_plot.h"

#include <algorithm>
#include <cmath>

namespace cvrp::solve {

double scaled(const linear_scale& s, double value) {
  // p0 may be larger than p1, which flips the axis: with 0..100 on 666..66, the value 25 lands on
  // 666 - 150 = 516. Values outside d0..d1 are extrapolated, not clamped.
  return s.p0 + (value - s.d0) * (s.p1 - s.p0) / (s.d1 - s.d0);
}

std::vector<double> axis_ticks(double lo, double hi, int count) {
  std::vector<double> ticks;
  // Written as !(hi > lo) so that NaN is caught too. The caller gets no ticks.
  if (!(hi > lo) || count < 1 || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  const double rough = (hi - lo) / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // The step is the smallest of 1, 2, 5 and 10 times the power that is not below the rough one.
  // For -4..104 and count 8 the rough step is 13.5, so the step is 20 and the ticks are 0 to 100.
  double step = 10.0 * power;
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  // Ticks as whole multiples of the step, so 0.1 + 0.2 never shows as 0.30000001.
  const double first = std::ceil(lo / step - 1e-9);
  for (double k = first; k * step <= hi + step * 1e-9; k += 1.0) ticks.push_back(k * step);
  return ticks;
}

int tick_decimals(const std::vector<double>& ticks) {
  if (ticks.size() < 2) return 0;
  const double step = ticks[1] - ticks[0];
  // A step of 0.02 gives 1.7, rounded up to 2 decimals; a step of 20 gives a negative number,
  // clamped to 0. Only the first gap is read, so the ticks must be ascending and evenly spaced.
  return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
}

void draw_axes(svg_document& doc, const linear_scale& x, const linear_scale& y,
               const std::string& x_name, const std::string& y_name, int x_ticks, int y_ticks) {
  // Sorted, because a y axis that points up has its p0 at the bottom.
  const double left = std::min(x.p0, x.p1), right = std::max(x.p0, x.p1);
  const double top = std::min(y.p0, y.p1), bottom = std::max(y.p0, y.p1);
  svg_open(doc, "g", {{"class", "axes"}, {"font-size", "11"}, {"fill", "#444"}});
  const std::vector<double> xs = axis_ticks(std::min(x.d0, x.d1), std::max(x.d0, x.d1), x_ticks);
  const std::vector<double> ys = axis_ticks(std::min(y.d0, y.d1), std::max(y.d0, y.d1), y_ticks);
  const int x_decimals = tick_decimals(xs), y_decimals = tick_decimals(ys);
  for (double t : xs) {
    const std::string px = svg_number(scaled(x, t));
    svg_empty(doc, "line",
              {{"x1", px},
               {"y1", svg_number(top)},
               {"x2", px},
               {"y2", svg_number(bottom + 4)},
               {"stroke", "#e4e4e4"}});
    svg_text(doc, "text", {{"x", px}, {"y", svg_number(bottom + 17)}, {"text-anchor", "middle"}},
             svg_number(t, x_decimals));
  }
  for (double t : ys) {
    const std::string py = svg_number(scaled(y, t));
    svg_empty(doc, "line",
              {{"x1", svg_number(left - 4)},
               {"y1", py},
               {"x2", svg_number(right)},
               {"y2", py},
               {"stroke", "#e4e4e4"}});
    svg_text(
        doc, "text",
        {{"x", svg_number(left - 7)}, {"y", svg_number(scaled(y, t) + 4)}, {"text-anchor", "end"}},
        svg_number(t, y_decimals));
  }
  // Drawn after the grid lines, so that the frame covers them at its edges.
  svg_empty(doc, "rect",
            {{"x", svg_number(left)},
             {"y", svg_number(top)},
             {"width", svg_number(right - left)},
             {"height", svg_number(bottom - top)},
             {"fill", "none"},
             {"stroke", "#999"}});
  svg_text(doc, "text",
           {{"x", svg_number((left + right) / 2)},
            {"y", svg_number(bottom + 36)},
            {"text-anchor", "middle"},
            {"font-size", "12"}},
           x_name);
  const std::string ylx = svg_number(left - 52), yly = svg_number((top + bottom) / 2);
  // The name is turned about its own anchor point, so it stays centred on the axis.
  svg_text(doc, "text",
           {{"x", ylx},
            {"y", yly},
            {"text-anchor", "middle"},
            {"font-size", "12"},
            {"transform", "rotate(-90 " + ylx + " " + yly + ")"}},
           y_name);
  svg_close(doc);
}

std::string palette_colour(int k) {
  // Tableau's ten qualitative colours, the yellow and grey darkened so that
  // a thin line of them still shows on white.
  static const char* const colours[palette_size] = {"#4e79a7", "#f28e2b", "#e15759", "#59a14f",
                                                    "#b07aa1", "#76b7b2", "#9c755f", "#ff9da7",
                                                    "#c9a227", "#6b6b6b"};
  // The second remainder brings a negative k into range: -3 gives 7.
  return colours[((k % palette_size) + palette_size) % palette_size];
}

void svg_heading(svg_document& doc, double x, const std::string& title,
                 const std::string& subtitle) {
  svg_text(doc, "text",
           {{"x", svg_number(x)},
            {"y", "24"},
            {"font-size", "17"},
            {"font-weight", "bold"},
            {"class", "title"}},
           title);
  svg_text(doc, "text",
           {{"x", svg_number(x)},
            {"y", "46"},
            {"font-size", "13"},
            {"fill", "#333"},
            {"class", "subtitle"}},
           subtitle);
}

}  // namespace cvrp::solve
