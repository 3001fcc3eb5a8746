// What the two pictures of a run share: a linear map from data to pixels,
// round tick values, the framed axes with their labels, and the colours.
#pragma once

#include <string>
#include <vector>

#include "solve/pictures/svg_writer.h"

namespace cvrp::solve {

// The linear map taking data value d0 to pixel p0 and d1 to p1 (d0 != d1).
struct linear_scale {
  double d0, d1;
  double p0, p1;
};

// The pixel of data value `value` under `scale`.
double scaled(const linear_scale& scale, double value);

// Tick values of an axis from lo to hi: multiples of one step of 1, 2 or 5
// times a power of ten, about `count` of them, all within [lo, hi].
std::vector<double> axis_ticks(double lo, double hi, int count);

// Decimals that tell apart the ticks of `ticks` (0 for whole steps).
int tick_decimals(const std::vector<double>& ticks);

// Draws the frame of the plot area that the two scales span, light grid
// lines and labelled ticks on the left and bottom edges (about x_ticks and
// y_ticks of them), and the axis names.
void draw_axes(svg_document& doc, const linear_scale& x, const linear_scale& y,
               const std::string& x_name, const std::string& y_name, int x_ticks, int y_ticks);

// The colour of series k (0-based) in a qualitative palette of
// palette_size colours, repeated for k >= palette_size.
std::string palette_colour(int k);

// A picture's heading at `x`: its title in bold, its subtitle below.
void svg_heading(svg_document& doc, double x, const std::string& title,
                 const std::string& subtitle);
constexpr int palette_size = 10;

}  // namespace cvrp::solve
