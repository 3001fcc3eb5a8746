// The route map: one path per used truck, the legend with the loads, equal
// axes with y up, the labels, and the inputs it refuses; past its bounds, the
// map of areas, small whatever the numbers of customers and routes.
#include "solve/pictures/route_map_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "solve/pictures/route_cells.h"
#include "solve/pictures/svg_plot.h"
#include "support/test_support.h"
#include "svg_inspect.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// Six nodes, capacity 10.  The vector holds four routes, the second empty,
// so the map shows trucks 1..3; truck 1 carries 4 + 7 = 11 > 10.
//
//        3 .       . 2          (y = 5)
//   4 .       0       . 1       (y = 0)
//   5 .                         (y = -5)
struct small_instance {
  // Entry i of x, y and demand belongs to node i, and node 0 is the depot with demand 0.
  std::vector<double> x = {0, 10, 10, 0, -10, -10};
  std::vector<double> y = {0, 0, 5, 5, 0, -5};
  std::vector<int32_t> demand = {0, 4, 7, 3, 2, 6};
  std::vector<int32_t> best = {0, 1, 2, 0, 0, 3, 0, 4, 5, 0};

  // The demands sum to 22, which over capacity 10 rounds up to the min_trucks of 3. The name holds
  // characters that XML must escape, and the distance has three decimals so that its rounding
  // shows.
  route_map_input input() const {
    route_map_input in;
    in.x = x;
    in.y = y;
    in.demand = demand;
    in.best = best;
    in.capacity = 10;
    in.name = "A&B <test>";
    in.distance = 12.345;
    in.trucks_used = 3;
    in.min_trucks = 3;
    in.seed = 6000;
    return in;
  }
};

// The shipped example sample-n50 with its best vector, capacity 160.
struct shipped_instance {
  std::vector<double> x, y;
  std::vector<int32_t> demand, best;

  shipped_instance() {
    std::ifstream nodes(test_data_dir() + "/svg/sample-n50.nodes");
    for (double a, b, q; nodes >> a >> b >> q;) {
      x.push_back(a);
      y.push_back(b);
      demand.push_back(static_cast<int32_t>(q));
    }
    std::ifstream vector(test_data_dir() + "/svg/best.vector");
    for (int32_t node; vector >> node;) best.push_back(node);
  }

  route_map_input input() const {
    route_map_input in;
    in.x = x;
    in.y = y;
    in.demand = demand;
    in.best = best;
    in.capacity = 160;
    in.name = "sample-n50";
    return in;
  }
};

// `customers` customers on a square grid, row after row to and fro, each of
// demand 1, the depot in the middle; routes of `route_length` customers.
struct grid_instance {
  std::vector<double> x, y;
  std::vector<int32_t> demand, best;

  grid_instance(int32_t customers, int32_t route_length) {
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(customers)));
    x = {side / 2.0};
    y = {side / 2.0};
    demand.assign(static_cast<size_t>(customers) + 1, 1);
    demand[0] = 0;
    best = {0};
    for (int32_t i = 0; i < customers; ++i) {
      const int32_t row = i / side, column = i % side;
      x.push_back(row % 2 == 0 ? column : side - 1 - column);
      y.push_back(row);
      best.push_back(i + 1);
      if ((i + 1) % route_length == 0 || i + 1 == customers) best.push_back(0);
    }
  }

  route_map_input input(int32_t capacity) const {
    route_map_input in;
    in.x = x;
    in.y = y;
    in.demand = demand;
    in.best = best;
    in.capacity = capacity;
    in.name = "grid";
    return in;
  }
};

// The runs of one colour of a map of areas: "Mcolumn rowhwidthv1h-widthz".
struct cell_run {
  int column, row, width;
};

std::vector<cell_run> runs_of(const std::string& d) {
  std::vector<cell_run> runs;
  for (size_t at = d.find('M'); at != std::string::npos; at = d.find('M', at + 1)) {
    cell_run r{};
    EXPECT_EQ(std::sscanf(d.c_str() + at, "M%d %dh%d", &r.column, &r.row, &r.width), 3);
    runs.push_back(r);
  }
  return runs;
}

std::string map_of(const route_map_input& in) { return route_map_svg(in); }

// The number labels: the text elements of the labels group.
int label_count(const std::string& svg) {
  // Counting stops at the first closing group tag, so the legend's texts stay out, and the labels
  // group must hold no nested group.
  const size_t start = svg.find("class=\"labels\"");
  // A map without the group counts as zero labels, which the many-trucks test expects.
  if (start == std::string::npos) return 0;
  return count_of(svg.substr(start, svg.find("</g>", start) - start), "<text");
}

svg_point centre_of(const std::string& circle) {
  return {std::stod(attribute(circle, "cx")), std::stod(attribute(circle, "cy"))};
}

}  // namespace

TEST(RouteMapSvg, SplitsTheVectorIntoTrucksWithoutEmptyRoutes) {
  // The two zeros side by side bound an empty route. Skipping it makes customer 3, in the vector's
  // third route, the second truck.
  const std::vector<int32_t> best = {0, 1, 2, 0, 0, 3, 0, 4, 5, 0};
  const std::vector<std::vector<int32_t>> expected = {{1, 2}, {3}, {4, 5}};
  EXPECT_EQ(split_routes(best), expected);
}

TEST(RouteMapSvg, DrawsOnePathPerUsedTruckAndALegendOfLoads) {
  const small_instance s;
  const std::string dir = scratch_dir("route-map-small");
  // The map goes through the file here because well_formed checks a file on disk.
  write_route_map_svg(dir + "/map.svg", s.input());
  EXPECT_TRUE(well_formed(dir, "map.svg"));
  const std::string svg = read_file(dir + "/map.svg");

  EXPECT_EQ(count_of(svg, "class=\"route\""), 3);
  // The ids are matched as substrings, so a count of 1 holds only below ten trucks: truck-1 also
  // occurs in truck-10.
  for (const char* id : {"truck-1", "truck-2", "truck-3"}) EXPECT_EQ(count_of(svg, id), 1) << id;
  // The angle brackets pin an element's whole text, so trucks 2 and 3 cannot carry the overloaded
  // mark unnoticed. Truck 3 loads 2 + 6 = 8.
  EXPECT_NE(svg.find(">Truck 1 (11 / 10) overloaded<"), std::string::npos);
  EXPECT_NE(svg.find(">Truck 2 (3 / 10)<"), std::string::npos);
  EXPECT_NE(svg.find(">Truck 3 (8 / 10)<"), std::string::npos);
  EXPECT_EQ(count_of(svg, "class=\"overloaded\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"depot\""), 1);
  EXPECT_NE(svg.find(">A&amp;B &lt;test&gt;<"), std::string::npos);
  for (const char* part : {"distance 12.35", "3 trucks used, minimum 3", "seed 6000"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  // One label per customer; the depot gets none in this group.
  EXPECT_EQ(label_count(svg), 5);
}

TEST(RouteMapSvg, KeepsAxesEqualWithYUpAndRoutesFromTheDepot) {
  const std::string svg = map_of(small_instance().input());
  // This prefix matches the customers' dots but not the depot, which gives five tags for six
  // nodes.
  const std::vector<std::string> dots = tags_with(svg, "<circle cx=");
  ASSERT_EQ(dots.size(), 5u);  // customers 1..5 in order
  const svg_point p1 = centre_of(dots[0]), p2 = centre_of(dots[1]), p3 = centre_of(dots[2]);
  EXPECT_NEAR(p1.x, p2.x, 0.01);
  // SVG's y grows downwards, so the higher node has the smaller value.
  EXPECT_LT(p2.y, p1.y);  // node 2 lies higher
  // 10 units across from node 3 to 2, 5 units up from node 1 to 2.
  EXPECT_NEAR(p2.x - p3.x, 2 * (p1.y - p2.y), 0.02);

  const std::vector<svg_point> legs =
      points_of(attribute(tags_with(svg, "id=\"truck-1\"")[0], "d"));
  ASSERT_EQ(legs.size(), 4u);  // depot, 1, 2, depot
  const std::string depot_tag = tags_with(svg, "class=\"depot\"")[0];
  // The depot mark's x attribute lies 6 to the left of the point where the routes start and end.
  const double depot_x = std::stod(attribute(depot_tag, "x")) + 6;
  EXPECT_NEAR(legs[0].x, depot_x, 0.01);
  EXPECT_NEAR(legs[3].x, depot_x, 0.01);
  EXPECT_NEAR(legs[1].x, p1.x, 0.01);
  // Customers 1 and 2 share x = 10, so it is the height that shows customer 2 is the third point.
  EXPECT_NEAR(legs[2].y, p2.y, 0.01);
}

TEST(RouteMapSvg, DrawsTheShippedInstanceWithItsBestVector) {
  const shipped_instance sample;
  ASSERT_EQ(sample.x.size(), 51u);
  ASSERT_EQ(sample.best.size(), 56u);
  const route_map_input in = sample.input();
  const std::string dir = scratch_dir("route-map-sample");
  write_route_map_svg(dir + "/map.svg", in);
  EXPECT_TRUE(well_formed(dir, "map.svg"));
  const std::string svg = read_file(dir + "/map.svg");
  EXPECT_EQ(count_of(svg, "class=\"route\""), 5);
  for (const char* text :
       {">Truck 1 (143 / 160)<", ">Truck 2 (135 / 160)<", ">Truck 3 (156 / 160)<",
        ">Truck 4 (159 / 160)<", ">Truck 5 (145 / 160)<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(count_of(svg, "overloaded"), 0);
  EXPECT_EQ(label_count(svg), 50);
}

TEST(RouteMapSvg, DrawsASmallInstanceExactlyAsItAlwaysHas) {
  // The map of the shipped instance as it was drawn before large instances
  // got a map of their own.
  const shipped_instance sample;
  route_map_input in = sample.input();
  in.distance = 559.21;
  in.trucks_used = 5;
  in.min_trucks = 5;
  in.seed = 1000;
  const std::string expected = read_file(test_data_dir() + "/svg/sample-n50-routes.svg");
  const std::string svg = map_of(in);
  const auto [at, _] = std::mismatch(svg.begin(), svg.end(), expected.begin(), expected.end());
  EXPECT_TRUE(svg == expected) << "from byte " << at - svg.begin() << ": "
                               << std::string(at, svg.end() - at > 80 ? at + 80 : svg.end());
}

TEST(RouteMapSvg, DrawsLargeSolutionsAsAreasOfBoundedSize) {
  struct Case {
    int32_t customers, route_length;
    const char* customers_text;  // of the summary; nullptr: the map in detail
    const char* routes_text;
    const char* loads_text;
  };
  const Case cases[] = {
      {detailed_map_customers, 100, nullptr, nullptr, nullptr},
      {detailed_map_customers + 1, 100, "5,001 customers", "51 routes; colours repeat",
       "loads 1 to 100 / 100"},
      {detailed_map_trucks, 1, nullptr, nullptr, nullptr},
      {detailed_map_trucks + 1, 1, "301 customers", "301 routes; colours repeat",
       "loads 1 to 1 / 1"},
      {50'000, 100, "50,000 customers", "500 routes; colours repeat", "loads 100 to 100 / 100"},
      {1'000'000, 1, "1,000,000 customers", "1,000,000 routes; colours repeat",
       "loads 1 to 1 / 1"},  // every cell its own route
  };
  const std::string dir = scratch_dir("route-map-large");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.customers) + " customers, routes of " +
                 std::to_string(c.route_length));
    const grid_instance grid(c.customers, c.route_length);
    write_route_map_svg(dir + "/map.svg", grid.input(c.route_length));
    EXPECT_TRUE(well_formed(dir, "map.svg"));
    const std::string svg = read_file(dir + "/map.svg");
    EXPECT_LT(svg.size(), 1'000'000u);
    EXPECT_EQ(count_of(svg, "class=\"depot\""), 1);
    const int trucks = (c.customers + c.route_length - 1) / c.route_length;
    if (!c.customers_text) {
      EXPECT_EQ(count_of(svg, "class=\"route\""), trucks);
      EXPECT_NE(svg.find(">Truck " + std::to_string(trucks) + " ("), std::string::npos);
      continue;
    }
    EXPECT_EQ(count_of(svg, "class=\"route\""), 0);
    EXPECT_EQ(count_of(svg, "<circle"), 0);
    EXPECT_EQ(count_of(svg, ">Truck "), 0);
    EXPECT_EQ(count_of(svg, "class=\"cells\""), 1);
    for (const char* text : {c.customers_text, c.routes_text, c.loads_text})
      EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
  }
}

TEST(RouteMapSvg, ColoursEachCellByTheRouteServingMostOfIt) {
  // A grid of 100 x 60 places one unit apart, wider apart than a cell.  On
  // each place of the left half stand two customers of truck 1 and one of
  // truck 2, on each of the right half one of truck 2 of demand 2; ten more
  // customers far to the right are on no route.  Truck 1 carries 6,000,
  // truck 2 3,000 + 6,000 > 8,000.
  std::vector<double> x = {50}, y = {30};
  std::vector<int32_t> demand = {0}, one = {0}, two;
  const auto add = [&](double px, double py, int32_t q, std::vector<int32_t>* route) {
    x.push_back(px);
    y.push_back(py);
    demand.push_back(q);
    if (route) route->push_back(static_cast<int32_t>(x.size()) - 1);
  };
  for (int row = 0; row < 60; ++row)
    for (int column = 0; column < 100; ++column)
      if (column < 50) {
        add(column, row, 1, &one);
        add(column, row, 1, &two);
        add(column, row, 1, &one);
      } else {
        add(column, row, 2, &two);
      }
  for (int i = 0; i < 10; ++i) add(120, 30, 1, nullptr);
  std::vector<int32_t> best = one;
  best.push_back(0);
  best.insert(best.end(), two.begin(), two.end());
  best.push_back(0);
  route_map_input in;
  in.x = x;
  in.y = y;
  in.demand = demand;
  in.best = best;
  in.capacity = 8000;
  const std::string svg = map_of(in);

  // Each half all of one colour, the halves apart and of two colours; the
  // places, 1.5 cells apart, joined up: one run in each row of a half but
  // the two at its top and bottom, which only the cells near a place reach.
  const std::vector<std::string> fills = tags_with(svg, "<path fill=");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_NE(attribute(fills[0], "fill"), attribute(fills[1], "fill"));
  std::vector<std::pair<int, int>> columns;  // the first and last column of each colour
  std::vector<std::map<int, int>> rows(2);   // the runs in each row of each colour
  for (size_t f = 0; f < fills.size(); ++f) {
    int first = 1 << 30, last = -1;
    for (const cell_run& r : runs_of(attribute(fills[f], "d"))) {
      first = std::min(first, r.column);
      last = std::max(last, r.column + r.width - 1);
      ++rows[f][r.row];
    }
    columns.push_back({first, last});
    const int top = rows[f].begin()->first, bottom = rows[f].rbegin()->first;
    EXPECT_EQ(bottom - top + 1, static_cast<int>(rows[f].size()));
    for (const auto& [row, runs] : rows[f]) {
      if (row > top + 1 && row < bottom - 1) {
        EXPECT_EQ(runs, 1) << row;
      }
    }
  }
  EXPECT_EQ(rows[0].begin()->first, rows[1].begin()->first);  // the same rows, 59 units of some
  EXPECT_EQ(rows[0].size(), rows[1].size());                  // 4.6 pixels and the reach
  EXPECT_GT(rows[0].size(), 59 * 4.6 / 3);
  std::sort(columns.begin(), columns.end());
  EXPECT_LT(columns[0].second, columns[1].first);
  // The customers on no route in one cell, grey, and the cells up to two
  // steps from it: a diamond of 1 + 3 + 5 + 3 + 1 cells, far to the right.
  const std::vector<std::string> unserved = tags_with(svg, "class=\"unserved\"");
  ASSERT_EQ(unserved.size(), 1u);
  const std::vector<cell_run> far = runs_of(attribute(unserved[0], "d"));
  ASSERT_EQ(far.size(), 5u);
  const int diamond[] = {1, 3, 5, 3, 1};
  for (size_t k = 0; k < far.size(); ++k) {
    EXPECT_EQ(far[k].row, far[0].row + static_cast<int>(k));
    EXPECT_EQ(far[k].width, diamond[k]);
    EXPECT_EQ(far[k].column + far[k].width / 2, far[0].column);
  }
  EXPECT_GT(far[2].column, columns[1].second + 20);

  for (const char* text :
       {">12,010 customers<", ">2 routes; colours repeat<", ">loads 6,000 to 9,000 / 8,000<",
        ">1 overloaded: truck 2<", ">10 customers on no route<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(count_of(svg, "class=\"overloaded\""), 1);
}

TEST(RouteMapSvg, GivesRoutesWithCellsCloseByDifferentColours) {
  // Routes 0..9 in cells of one row three columns apart, route 10 next to
  // route 0: it alone may not take route 0's colour, though that is the
  // first of those given least.
  route_cells row{31, 1, std::vector<int32_t>(31, no_customer)};
  for (int k = 0; k < 10; ++k) row.route[3 * k] = k;
  row.route[1] = 10;
  const std::vector<int> colours = route_colours(row, 11, palette_size);
  EXPECT_NE(colours[10], colours[0]);
  EXPECT_EQ(std::set<int>(colours.begin(), colours.begin() + 10).size(), 10u);

  // Blocks of 4 x 4 cells on a grid of 40 x 40, 100 routes: no two routes
  // within two cells of each other share a colour.
  route_cells blocks{40, 40, std::vector<int32_t>(1600)};
  for (int cell = 0; cell < 1600; ++cell) blocks.route[cell] = (cell / 160) * 10 + (cell % 40) / 4;
  const std::vector<int> block_colours = route_colours(blocks, 100, palette_size);
  for (int a = 0; a < 1600; ++a)
    for (int b = 0; b < 1600; ++b) {
      const int a_route = blocks.route[a], b_route = blocks.route[b];
      if (a_route != b_route && std::abs(a % 40 - b % 40) <= 2 && std::abs(a / 40 - b / 40) <= 2) {
        EXPECT_NE(block_colours[a_route], block_colours[b_route]) << a_route << " " << b_route;
      }
    }
}

TEST(RouteMapSvg, ManyTrucksGetLegendRowsOfTheirOwnAndNoLabels) {
  // 120 customers on a grid, 24 trucks of 5: beyond the palette, beyond
  // one legend column and beyond the customers worth labelling.
  std::vector<double> x = {0}, y = {0};
  std::vector<int32_t> demand(121, 1), best = {0};
  for (int i = 1; i <= 120; ++i) {
    x.push_back(i % 12);
    y.push_back(i / 12);
    best.push_back(i);
    // A zero closes the route after every fifth customer. As 120 is a multiple of 5, the last one
    // also ends the vector at the depot.
    if (i % 5 == 0) best.push_back(0);
  }
  route_map_input in;
  in.x = x;
  in.y = y;
  in.demand = demand;
  in.best = best;
  in.capacity = 5;
  const std::string svg = map_of(in);
  EXPECT_EQ(count_of(svg, "class=\"route\""), 24);
  EXPECT_EQ(label_count(svg), 0);

  const std::string root = tags_with(svg, "<svg ")[0];
  const double width = std::stod(attribute(root, "width"));
  const double height = std::stod(attribute(root, "height"));
  std::set<std::pair<std::string, std::string>> places;
  for (const std::string& tag : tags_with(svg, "<text x=")) {
    // This is the index just past the opening tag, where the element's text begins. Only legend
    // entries start with the word tested below, so the title and other texts are skipped.
    const size_t at = svg.find(tag) + tag.size();
    if (svg.compare(at, 6, "Truck ") != 0) continue;
    places.insert({attribute(tag, "x"), attribute(tag, "y")});
    // The entry must leave 100 units between its x and the right edge for its text.
    EXPECT_LT(std::stod(attribute(tag, "x")) + 100, width);
    EXPECT_LT(std::stod(attribute(tag, "y")), height);
  }
  // The set merges equal positions, so overlapping entries would leave fewer than 24.
  EXPECT_EQ(places.size(), 24u);  // no two entries on one spot
}

TEST(RouteMapSvg, RefusesInputsThatDoNotFitTogether) {
  struct Case {
    const char* what;
    std::vector<double> y;
    std::vector<int32_t> best;
    const char* message;
  };
  const small_instance s;
  // Each case breaks one rule and keeps the others, so the message shows which check refused it.
  // The vector with node 9 still ends at the depot, and the one without a final depot names only
  // known nodes.
  const Case cases[] = {
      {"short y", {0, 0, 5}, s.best, "coordinates and demands"},
      {"unknown node", s.y, {0, 1, 9, 0}, "node 9 outside 0..5"},
      {"negative node", s.y, {0, -1, 0}, "node -1 outside 0..5"},
      {"no depot at the end", s.y, {0, 1, 2}, "start and end at the depot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh input for each case keeps one case's changes out of the next.
    route_map_input in = s.input();
    in.y = c.y;
    in.best = c.best;
    const std::string error = failure_of([&] { route_map_svg(in); });
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The test does not create the subdirectory, and the input itself is valid, so the failure comes
  // from opening the file.
  const std::string path = scratch_dir("route-map-missing") + "/no/map.svg";
  const std::string error = failure_of([&] { write_route_map_svg(path, s.input()); });
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}
