#include "solve/pictures/route_map_svg.h"

#include <algorithm>
#include <cmath>

#include "data/fatal.h"
#include "model/route_vector.h"
#include "solve/formats/text_file.h"
#include "solve/pictures/route_cells.h"
#include "solve/pictures/svg_plot.h"
#include "solve/pictures/svg_writer.h"

namespace cvrp::solve {

namespace {

// Layout in pixels.  The plot keeps equal axes inside a square of
// plot_box; the legend stands to its right in as many columns as it needs.
constexpr double plot_box = 600;
constexpr double margin_left = 70, margin_top = 66, margin_bottom = 52, margin_right = 20;
constexpr double legend_gap = 28, legend_row = 18;
constexpr int labelled_customers = 100;  // above this, numbers would only blot the map
constexpr double arrow_length = 9, arrow_half_width = 3.6;
constexpr const char* overload_colour = "#c00000";
// The map of areas: cells of cell_pixels square, the steps an empty cell
// may lie from cells with customers and still be coloured, the colour of
// the customers on no route, the overloaded trucks named at most.
constexpr int cell_pixels = 3;
constexpr int cell_reach = 2;
constexpr const char* unserved_colour = "#bbb";
constexpr size_t named_overloads = 3;

// The dash pattern of truck k (0-based): solid for the first round of the
// palette, then dashed, then dotted, so trucks of one colour stay apart.
std::string dash_pattern(int k) {
  // Trucks 0 to 9 are solid, 10 to 19 dashed, 20 to 29 dotted. Truck 30 is solid again in the
  // colour of truck 0.
  switch ((k / palette_size) % 3) {
    case 1: return "7 4";
    case 2: return "2 3";
    default: return "none";
  }
}

void check_input(const route_map_input& in) {
  const size_t nodes = in.x.size();
  // x sets the node count. Without a node there would be no depot to draw and no minimum for
  // frame_of.
  if (nodes == 0 || in.y.size() != nodes || in.demand.size() != nodes)
    throw run_failure("route map: coordinates and demands must all be given for nodes 0..n");
  // The shortest vector accepted is {0, 0}, which gives a map without routes.
  if (in.best.size() < 2 || in.best.front() != depot || in.best.back() != depot)
    throw run_failure("route map: the route vector must start and end at the depot");
  for (int32_t node : in.best)
    if (node < 0 || static_cast<size_t>(node) >= nodes)
      throw run_failure("route map: node " + std::to_string(node) + " outside 0.." +
                        std::to_string(nodes - 1));
}

// The arrowheads of a route: a small filled triangle on every leg long
// enough to carry one, pointing the way the truck drives.  It sits a little
// before the middle, so the two heads of an out-and-back leg stay apart.
std::string arrowheads(const std::vector<svg_point>& legs) {
  std::string d;
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    const double dx = legs[i + 1].x - legs[i].x, dy = legs[i + 1].y - legs[i].y;
    const double length = std::hypot(dx, dy);
    // Legs under 27 pixels get no head. This also keeps a length of zero, two nodes on one spot,
    // from the division below.
    if (length < 3 * arrow_length) continue;
    const double ux = dx / length, uy = dy / length;
    // The head is centred at 40% of the leg. On a leg of 100 pixels it runs from 35.5 to 44.5, and
    // that of the way back from 64.5 to 55.5 on the same line.
    const double tip_x = legs[i].x + 0.4 * dx + ux * arrow_length / 2;
    const double tip_y = legs[i].y + 0.4 * dy + uy * arrow_length / 2;
    const double base_x = tip_x - ux * arrow_length, base_y = tip_y - uy * arrow_length;
    // (-uy, ux) is the unit vector at right angles to the leg, so the base corners lie 3.6 pixels
    // to either side of it.
    const std::vector<svg_point> triangle = {
        {tip_x, tip_y},
        {base_x - uy * arrow_half_width, base_y + ux * arrow_half_width},
        {base_x + uy * arrow_half_width, base_y - ux * arrow_half_width}};
    if (!d.empty()) d += ' ';
    d += svg_path_data(triangle) + " Z";
  }
  return d;
}

// The plot's frame.  Equal axes: one scale for both, the data padded by the
// same margin.
struct map_frame {
  linear_scale sx, sy;
  double plot_w, plot_h;
};

// For x in 0..100 and y in 0..50 the pad is 4, the spans become 108 and 58, the unit is 600 / 108
// = 5.56 pixels and the plot is 600 by about 322.
map_frame frame_of(const route_map_input& in) {
  const auto [x_lo, x_hi] = std::minmax_element(in.x.begin(), in.x.end());
  const auto [y_lo, y_hi] = std::minmax_element(in.y.begin(), in.y.end());
  double x_span = *x_hi - *x_lo, y_span = *y_hi - *y_lo;
  // The 1.0 keeps the pad above zero when all nodes share one point; otherwise the spans below
  // would be zero and divide by zero.
  const double pad = std::max({x_span, y_span, 1.0}) * 0.04;
  x_span += 2 * pad;
  y_span += 2 * pad;
  const double unit = std::min(plot_box / x_span, plot_box / y_span);
  const double plot_w = x_span * unit, plot_h = y_span * unit;
  // The y scale starts at the bottom pixel, because pixel rows grow downwards while the input's y
  // points up.
  return {{*x_lo - pad, *x_hi + pad, margin_left, margin_left + plot_w},
          {*y_lo - pad, *y_hi + pad, margin_top + plot_h, margin_top},
          plot_w,
          plot_h};
}

svg_point pixel_of(const map_frame& f, const route_map_input& in, int32_t node) {
  return svg_point{scaled(f.sx, in.x[node]), scaled(f.sy, in.y[node])};
}

// The legend: a depot row, then one row per truck, in columns of equal
// height.
struct legend_layout {
  // Both lists are indexed by truck k and leave out the depot row.
  std::vector<std::string> texts;
  std::vector<bool> overloaded;
  int rows, columns;
  double column_w, x;
};

legend_layout legend_of(const route_map_input& in, const std::vector<std::vector<int32_t>>& routes,
                        const map_frame& f) {
  legend_layout l;
  // The length of the word Depot, the one text not built in the loop.
  size_t longest = 5;
  for (const std::vector<int32_t>& route : routes) {
    // Summed in 64 bits, so that adding 32-bit demands does not overflow. A load equal to the
    // capacity is not an overload.
    int64_t load = 0;
    for (int32_t node : route) load += in.demand[node];
    l.overloaded.push_back(load > in.capacity);
    l.texts.push_back("Truck " + std::to_string(l.texts.size() + 1) + " (" + std::to_string(load) +
                      " / " + std::to_string(in.capacity) + ")" +
                      (l.overloaded.back() ? " overloaded" : ""));
    longest = std::max(longest, l.texts.back().size());
  }
  const int trucks = static_cast<int>(routes.size());
  // As many rows as fit beside the plot, but at least 12 for a flat map. A plot 600 pixels high
  // gives 590 / 18 = 32 rows.
  l.rows = std::max(12, static_cast<int>((f.plot_h - 10) / legend_row));
  // Rounds up, counting the depot row: 40 trucks in 32 rows need (41 + 31) / 32 = 2 columns.
  l.columns = (trucks + 1 + l.rows - 1) / l.rows;
  // About 7.4 pixels a character of bold 12-pixel text, and a gap.
  l.column_w = 50 + 7.4 * static_cast<double>(longest);
  l.x = margin_left + f.plot_w + legend_gap;
  return l;
}

// The routes with their arrowheads; sets truck_of[node] to the 0-based
// truck of each customer on a route.
void draw_routes(svg_document& doc, const route_map_input& in,
                 const std::vector<std::vector<int32_t>>& routes, const map_frame& f,
                 std::vector<int>& truck_of) {
  for (int k = 0; k < static_cast<int>(routes.size()); ++k) {
    // The routes hold no depot markers, so the depot is put back at both ends to close the loop.
    std::vector<svg_point> legs = {pixel_of(f, in, depot)};
    for (int32_t node : routes[k]) {
      legs.push_back(pixel_of(f, in, node));
      // A customer that stands in two routes keeps the later truck.
      truck_of[node] = k;
    }
    legs.push_back(pixel_of(f, in, depot));
    const std::string colour = palette_colour(k);
    svg_empty(doc, "path",
              {{"class", "route"},
               {"id", "truck-" + std::to_string(k + 1)},
               {"d", svg_path_data(legs)},
               {"fill", "none"},
               {"stroke", colour},
               {"stroke-width", "1.8"},
               {"stroke-linejoin", "round"},
               {"stroke-dasharray", dash_pattern(k)}});
    const std::string heads = arrowheads(legs);
    if (!heads.empty())
      svg_empty(doc, "path", {{"class", "arrows"}, {"d", heads}, {"fill", colour}});
  }
}

void draw_depot(svg_document& doc, const route_map_input& in, const map_frame& f) {
  const svg_point d = pixel_of(f, in, depot);
  svg_empty(doc, "rect",
            {{"class", "depot"},
             {"x", svg_number(d.x - 6)},
             {"y", svg_number(d.y - 6)},
             {"width", "12"},
             {"height", "12"},
             {"fill", "#111"},
             {"stroke", "white"},
             {"stroke-width", "1.5"}});
}

// The customers over the routes, in their trucks' colours, with their
// numbers on a small map; then the depot.
void draw_nodes(svg_document& doc, const route_map_input& in, const map_frame& f,
                const std::vector<int>& truck_of) {
  const int32_t n = static_cast<int32_t>(in.x.size()) - 1;
  svg_open(doc, "g", {{"class", "customers"}, {"stroke", "white"}, {"stroke-width", "0.8"}});
  for (int32_t node = 1; node <= n; ++node) {
    const svg_point p = pixel_of(f, in, node);
    svg_empty(doc, "circle",
              {{"cx", svg_number(p.x)},
               {"cy", svg_number(p.y)},
               {"r", "3.6"},
               {"fill", truck_of[node] < 0 ? "#888" : palette_colour(truck_of[node])}});
  }
  svg_close(doc);
  if (n <= labelled_customers) {
    // A white halo keeps a number readable where it crosses a route.
    svg_open(doc, "g",
             {{"class", "labels"},
              {"font-size", "9"},
              {"fill", "#222"},
              {"stroke", "white"},
              {"stroke-width", "2.2"},
              {"paint-order", "stroke"}});
    for (int32_t node = 1; node <= n; ++node) {
      const svg_point p = pixel_of(f, in, node);
      svg_text(doc, "text", {{"x", svg_number(p.x + 4.5)}, {"y", svg_number(p.y - 4.5)}},
               std::to_string(node));
    }
    svg_close(doc);
  }
  draw_depot(doc, in, f);
}

// Row 0 is the depot and row k + 1 is truck k. `trucks` must not exceed the number of texts in the
// layout, which are indexed unchecked.
void draw_legend(svg_document& doc, const legend_layout& l, int trucks) {
  svg_open(doc, "g", {{"class", "legend"}, {"font-size", "12"}});
  for (int row = 0; row <= trucks; ++row) {
    // A column fills from top to bottom before the next begins: with 32 rows, row 31 ends the
    // first and row 32 starts the second.
    const double lx = l.x + (row / l.rows) * l.column_w;
    const double ly = margin_top + 12 + (row % l.rows) * legend_row;
    if (row == 0) {
      svg_empty(doc, "rect",
                {{"x", svg_number(lx + 6)},
                 {"y", svg_number(ly - 9)},
                 {"width", "10"},
                 {"height", "10"},
                 {"fill", "#111"}});
      svg_text(doc, "text", {{"x", svg_number(lx + 30)}, {"y", svg_number(ly)}}, "Depot");
      continue;
    }
    const int k = row - 1;
    svg_empty(doc, "line",
              {{"x1", svg_number(lx)},
               {"y1", svg_number(ly - 4)},
               {"x2", svg_number(lx + 22)},
               {"y2", svg_number(ly - 4)},
               {"stroke", palette_colour(k)},
               {"stroke-width", "3"},
               {"stroke-dasharray", dash_pattern(k)}});
    if (l.overloaded[k])
      svg_text(doc, "text",
               {{"class", "overloaded"},
                {"x", svg_number(lx + 30)},
                {"y", svg_number(ly)},
                {"fill", overload_colour},
                {"font-weight", "bold"}},
               l.texts[k]);
    else
      svg_text(doc, "text", {{"x", svg_number(lx + 30)}, {"y", svg_number(ly)}}, l.texts[k]);
  }
  svg_close(doc);
}

// The background, the title with the distance, the trucks and the seed, and
// the axes.
void draw_frame(svg_document& doc, const route_map_input& in, const map_frame& f) {
  svg_empty(doc, "rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  const std::string subtitle = "distance " + svg_number(in.distance) + "  \xc2\xb7  " +
                               std::to_string(in.trucks_used) + " trucks used, minimum " +
                               std::to_string(in.min_trucks) + "  \xc2\xb7  seed " +
                               std::to_string(in.seed);
  svg_heading(doc, margin_left, in.name, subtitle);
  draw_axes(doc, f.sx, f.sy, "x", "y", std::max(2, static_cast<int>(f.plot_w / 75)),
            std::max(2, static_cast<int>(f.plot_h / 75)));
}

// The map of every customer and leg, with a legend row per truck.
std::string detailed_map(const route_map_input& in,
                         const std::vector<std::vector<int32_t>>& routes) {
  const int32_t n = static_cast<int32_t>(in.x.size()) - 1;
  const int trucks = static_cast<int>(routes.size());
  const map_frame f = frame_of(in);
  const legend_layout legend = legend_of(in, routes, f);
  const double width = legend.x + legend.columns * legend.column_w + margin_right;
  const double height = margin_top + std::max(f.plot_h + margin_bottom,
                                              std::min(trucks + 1, legend.rows) * legend_row + 20);

  svg_document doc = svg_begin(std::ceil(width), std::ceil(height));
  draw_frame(doc, in, f);
  std::vector<int> truck_of(static_cast<size_t>(n) + 1, -1);
  draw_routes(doc, in, routes, f, truck_of);
  draw_nodes(doc, in, f, truck_of);
  draw_legend(doc, legend, trucks);
  return svg_end(doc);
}

// 1234567 as "1,234,567".
std::string grouped(int64_t value) {
  const std::string digits = std::to_string(value);
  std::string text;
  const size_t sign = value < 0 ? 1 : 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// One row of the legend of the map of areas: its text, the square before
// it (none, one of a colour, or the palette) and, for the overloaded
// trucks, the colour of the text.
struct legend_entry {
  enum mark_kind { no_mark, square, palette } mark = no_mark;
  std::string text;
  const char* colour = nullptr;  // of the square or of the text

  double indent() const {
    return mark == square ? 30 : mark == palette ? palette_size * 10 + 8 : 0;
  }
};

// The map of areas: each cell of the plot in the colour of the route that
// serves most of its customers (an empty cell near such cells, in that of
// the nearest), the depot over them, and a legend that sums the routes up
// instead of a row per truck.
std::string area_map(const route_map_input& in, const std::vector<std::vector<int32_t>>& routes) {
  const int32_t n = static_cast<int32_t>(in.x.size()) - 1;
  const int trucks = static_cast<int>(routes.size());
  const map_frame f = frame_of(in);

  std::vector<int32_t> route_of(static_cast<size_t>(n) + 1, no_route);
  int64_t lightest = 0, heaviest = 0;
  std::vector<int> overloaded;
  for (int k = 0; k < trucks; ++k) {
    int64_t load = 0;
    for (int32_t node : routes[k]) {
      load += in.demand[node];
      route_of[node] = k;
    }
    lightest = k == 0 ? load : std::min(lightest, load);
    heaviest = std::max(heaviest, load);
    if (load > in.capacity) overloaded.push_back(k);
  }
  const int columns = std::max(1, static_cast<int>(std::ceil(f.plot_w / cell_pixels)));
  const int rows = std::max(1, static_cast<int>(std::ceil(f.plot_h / cell_pixels)));
  std::vector<int32_t> cell_of(static_cast<size_t>(n)), served(static_cast<size_t>(n));
  int32_t unserved = 0;
  for (int32_t node = 1; node <= n; ++node) {
    const svg_point p = pixel_of(f, in, node);
    const int column =
        std::clamp(static_cast<int>((p.x - margin_left) / cell_pixels), 0, columns - 1);
    const int row = std::clamp(static_cast<int>((p.y - margin_top) / cell_pixels), 0, rows - 1);
    cell_of[node - 1] = row * columns + column;
    served[node - 1] = route_of[node];
    if (route_of[node] == no_route) ++unserved;
  }
  route_cells cells = cells_of(cell_of, served, columns, rows);
  spread_cells(cells, cell_reach);
  const std::vector<int> colours = route_colours(cells, trucks, palette_size);
  const std::vector<std::string> paths = cell_paths(cells, colours, palette_size);

  std::vector<legend_entry> entries = {
      {legend_entry::square, "Depot", "#111"},
      {legend_entry::no_mark, grouped(n) + " customers"},
      {legend_entry::palette,
       grouped(trucks) + (trucks == 1 ? " route" : " routes") + "; colours repeat"},
      {legend_entry::no_mark,
       "each cell of " + std::to_string(cell_pixels) + " pixels in the colour of the"},
      {legend_entry::no_mark, "route serving most customers in it, or of"},
      {legend_entry::no_mark,
       "the nearest such cell up to " + std::to_string(cell_reach) + " cells away"}};
  if (trucks > 0)
    entries.push_back(
        {legend_entry::no_mark,
         "loads " + grouped(lightest) + " to " + grouped(heaviest) + " / " + grouped(in.capacity)});
  if (!overloaded.empty()) {
    std::string text = grouped(static_cast<int64_t>(overloaded.size())) + " overloaded: truck" +
                       (overloaded.size() > 1 ? "s" : "");
    for (size_t i = 0; i < std::min(overloaded.size(), named_overloads); ++i)
      text += (i == 0 ? " " : ", ") + grouped(overloaded[i] + 1);
    if (overloaded.size() > named_overloads) text += ", \xe2\x80\xa6";
    entries.push_back({legend_entry::no_mark, text, overload_colour});
  }
  if (unserved > 0)
    entries.push_back(
        {legend_entry::square,
         grouped(unserved) + (unserved == 1 ? " customer" : " customers") + " on no route",
         unserved_colour});
  double legend_w = 0;
  for (const legend_entry& e : entries)
    legend_w = std::max(legend_w, e.indent() + 7.4 * static_cast<double>(e.text.size()));
  const double lx = margin_left + f.plot_w + legend_gap;
  const double width = lx + legend_w + margin_right;
  const double height =
      margin_top +
      std::max(f.plot_h + margin_bottom, static_cast<double>(entries.size()) * legend_row + 20);

  svg_document doc = svg_begin(std::ceil(width), std::ceil(height));
  draw_frame(doc, in, f);
  svg_open(
      doc, "g",
      {{"class", "cells"},
       {"transform", "translate(" + svg_number(margin_left, 0) + " " + svg_number(margin_top, 0) +
                         ") scale(" + std::to_string(cell_pixels) + ")"},
       {"shape-rendering", "crispEdges"}});
  for (int c = 0; c < palette_size; ++c)
    if (!paths[c].empty()) svg_empty(doc, "path", {{"fill", palette_colour(c)}, {"d", paths[c]}});
  if (!paths[palette_size].empty())
    svg_empty(doc, "path",
              {{"class", "unserved"}, {"fill", unserved_colour}, {"d", paths[palette_size]}});
  svg_close(doc);
  draw_depot(doc, in, f);

  svg_open(doc, "g", {{"class", "legend"}, {"font-size", "12"}});
  for (size_t row = 0; row < entries.size(); ++row) {
    const legend_entry& e = entries[row];
    const double ly = margin_top + 12 + static_cast<double>(row) * legend_row;
    if (e.mark == legend_entry::square)
      svg_empty(doc, "rect",
                {{"x", svg_number(lx + 6)},
                 {"y", svg_number(ly - 9)},
                 {"width", "10"},
                 {"height", "10"},
                 {"fill", e.colour}});
    if (e.mark == legend_entry::palette)
      for (int c = 0; c < palette_size; ++c)
        svg_empty(doc, "rect",
                  {{"x", svg_number(lx + 10 * c)},
                   {"y", svg_number(ly - 9)},
                   {"width", "9"},
                   {"height", "10"},
                   {"fill", palette_colour(c)}});
    if (e.mark == legend_entry::no_mark && e.colour)
      svg_text(doc, "text",
               {{"class", "overloaded"},
                {"x", svg_number(lx + e.indent())},
                {"y", svg_number(ly)},
                {"fill", e.colour},
                {"font-weight", "bold"}},
               e.text);
    else
      svg_text(doc, "text", {{"x", svg_number(lx + e.indent())}, {"y", svg_number(ly)}}, e.text);
  }
  svg_close(doc);
  return svg_end(doc);
}

}  // namespace

// A depot marker ends the current route, and a marker right after another adds nothing: {0, 3, 5,
// 0, 0, 2, 0} gives {3, 5} and {2}.
std::vector<std::vector<int32_t>> split_routes(std::span<const int32_t> best) {
  std::vector<std::vector<int32_t>> routes;
  std::vector<int32_t> route;
  for (int32_t node : best) {
    if (node != depot) {
      route.push_back(node);
    } else if (!route.empty()) {
      routes.push_back(std::move(route));
      // A moved-from vector has no promised content, so it is emptied before the next route.
      route.clear();
    }
  }
  // Keeps the last route of a vector that does not end in the depot. check_input refuses such a
  // vector for the map.
  if (!route.empty()) routes.push_back(std::move(route));
  return routes;
}

std::string route_map_svg(const route_map_input& in) {
  check_input(in);
  const int32_t n = static_cast<int32_t>(in.x.size()) - 1;
  const std::vector<std::vector<int32_t>> routes = split_routes(in.best);
  if (n <= detailed_map_customers && static_cast<int>(routes.size()) <= detailed_map_trucks)
    return detailed_map(in, routes);
  return area_map(in, routes);
}

void write_route_map_svg(const std::string& path, const route_map_input& input) {
  // The text is complete before write_text_file is called, so input that does not fit throws
  // before any writing starts.
  write_text_file(path, route_map_svg(input));
}

}  // namespace cvrp::solve
