// The route map: one path per used truck, the legend with the loads, equal
// axes with y up, the labels, and the inputs it refuses.
#include "solve/pictures/route_map_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <utility>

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
  std::vector<double> x, y;
  std::vector<int32_t> demand, best;
  std::ifstream nodes(test_data_dir() + "/svg/E-n51-k5.nodes");
  // Each node is read as x, y and demand. The loop ends at the first failed read, so a missing
  // file leaves the vectors empty and the size checks below end the test before any drawing.
  for (double a, b, q; nodes >> a >> b >> q;) {
    x.push_back(a);
    y.push_back(b);
    demand.push_back(static_cast<int32_t>(q));
  }
  std::ifstream vector(test_data_dir() + "/svg/best.vector");
  for (int32_t node; vector >> node;) best.push_back(node);
  ASSERT_EQ(x.size(), 51u);
  // 50 customers and the 6 zeros that bound five routes.
  ASSERT_EQ(best.size(), 56u);

  route_map_input in;
  in.x = x;
  in.y = y;
  in.demand = demand;
  in.best = best;
  in.capacity = 160;
  in.name = "E-n51-k5";
  const std::string dir = scratch_dir("route-map-e51");
  write_route_map_svg(dir + "/map.svg", in);
  EXPECT_TRUE(well_formed(dir, "map.svg"));
  const std::string svg = read_file(dir + "/map.svg");
  EXPECT_EQ(count_of(svg, "class=\"route\""), 5);
  // The loads sum to 777, which needs at least five trucks of 160.
  for (const char* text :
       {">Truck 1 (154 / 160)<", ">Truck 2 (157 / 160)<", ">Truck 3 (152 / 160)<",
        ">Truck 4 (156 / 160)<", ">Truck 5 (158 / 160)<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  // The bare word is searched, so neither a class nor a legend text may contain it.
  EXPECT_EQ(count_of(svg, "overloaded"), 0);
  EXPECT_EQ(label_count(svg), 50);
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
