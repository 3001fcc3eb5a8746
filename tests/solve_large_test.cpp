// Instances given by coordinates, which ils reads without a distance matrix:
// a run computing each distance is the run of the matrix that holds them,
// for every rule; the methods that need the matrix keep their limit and say
// that ils takes larger instances; a matrix too large for the machine is
// refused before it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "solve/formats/vrplib_weights.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

std::string solver(const std::string& args) { return std::string(CVRP_SOLVE_EXE) + " " + args; }

// n customers and the depot (node 1), on points fit for every rule: GEO's
// DDD.MM within the globe, and enough spread for every rounding to matter.
std::vector<point> some_points(int n) {
  std::vector<point> points;
  uint32_t state = 2024;
  for (int i = 0; i <= n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double x = (state >> 8) % 8000 / 100.0;  // 0 to 79.99
    state = state * 1664525u + 1013904223u;
    points.push_back({x, (state >> 8) % 15000 / 100.0});  // 0 to 149.99
  }
  return points;
}

std::string head(const std::string& name, int n, const std::string& weights) {
  return "NAME : " + name + "\nTYPE : CVRP\nDIMENSION : " + std::to_string(n + 1) +
         "\nCAPACITY : 40\n" + weights;
}

std::string demands_and_depot(int n) {
  std::string text = "DEMAND_SECTION\n1 0\n";
  for (int i = 2; i <= n + 1; ++i)
    text += std::to_string(i) + " " + std::to_string(1 + i % 9) + "\n";
  return text + "DEPOT_SECTION\n1\n-1\nEOF\n";
}

std::string with_points(const std::string& type, const std::vector<point>& points) {
  const int n = static_cast<int>(points.size()) - 1;
  std::string text = head("both", n, "EDGE_WEIGHT_TYPE : " + type + "\nNODE_COORD_SECTION\n");
  char line[96];
  for (int i = 0; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %.2f %.2f\n", i + 1, points[i].x, points[i].y);
    text += line;
  }
  return text + demands_and_depot(n);
}

// The same instance as the matrix of its distances, each printed so that it
// reads back as the same single-precision value.
std::string with_matrix(distance_formula formula, const std::vector<point>& points) {
  const int n = static_cast<int>(points.size()) - 1;
  std::string text = head("both", n,
                          "EDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : FULL_MATRIX\n"
                          "EDGE_WEIGHT_SECTION\n");
  char value[32];
  for (int a = 0; a <= n; ++a) {
    for (int b = 0; b <= n; ++b) {
      std::snprintf(value, sizeof value, "%.9g ", node_distance(formula, points.data(), a, b));
      text += value;
    }
    text += "\n";
  }
  return text + demands_and_depot(n);
}

// The summary without its wall-clock and memory lines, and without the two
// that name the file and its rule.
std::string comparable(const std::string& summary) {
  std::string kept;
  for (const std::string& line : split_lines(summary)) {
    bool skip = false;
    for (const char* key : {"seconds:", "time to best:", "first feasible:", "moves:",
                            "peak memory:", "instance:", "rounding:"})
      skip = skip || line.rfind(key, 0) == 0;
    if (!skip) kept += line + "\n";
  }
  return kept;
}

// n customers and the depot on a square grid, the depot in a corner.
std::string on_a_grid(const std::string& name, int n, int capacity) {
  const int side = static_cast<int>(std::sqrt(n + 1.0)) + 1;
  std::string text = "NAME : " + name + "\nTYPE : CVRP\nDIMENSION : " + std::to_string(n + 1) +
                     "\nCAPACITY : " + std::to_string(capacity) +
                     "\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n";
  for (int i = 0; i <= n; ++i)
    text += std::to_string(i + 1) + " " + std::to_string(10 * (i % side)) + " " +
            std::to_string(10 * (i / side)) + "\n";
  return text + demands_and_depot(n);
}

// The customers of a .sol file's routes, in order of number.
std::vector<int> customers_of(const std::string& sol) {
  std::vector<int> customers;
  for (const std::string& line : split_lines(sol)) {
    if (line.rfind("Route #", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    for (int c; words >> c;) customers.push_back(c);
  }
  std::sort(customers.begin(), customers.end());
  return customers;
}

std::vector<int> one_to(int n) {
  std::vector<int> all(static_cast<size_t>(n));
  std::iota(all.begin(), all.end(), 1);
  return all;
}

double distance_in(const std::string& summary) {
  const size_t at = summary.find("\ndistance:");
  return at == std::string::npos ? -1 : std::stod(summary.substr(at + 10));
}

}  // namespace

TEST(large_instances, a_run_computing_its_distances_is_the_run_of_their_matrix) {
  struct rule {
    const char* type;
    const char* round;
    distance_rounding rounding;
  };
  const rule rules[] = {
      {"EUC_2D", "nearest", distance_rounding::nearest},
      {"EUC_2D", "none", distance_rounding::none},
      {"CEIL_2D", "nearest", distance_rounding::nearest},
      {"CEIL_2D", "none", distance_rounding::none},
      {"FLOOR_2D", "nearest", distance_rounding::nearest},
      {"FLOOR_2D", "none", distance_rounding::none},
      {"GEO", "nearest", distance_rounding::nearest},
      {"GEO", "none", distance_rounding::none},
      {"ATT", "nearest", distance_rounding::nearest},
      {"ATT", "none", distance_rounding::none},
  };
  const std::vector<point> points = some_points(60);
  const std::string dir = scratch_dir("large-both-ways");
  const std::string args = "-q --time 1000 --deadline none --max-iterations 150 --run 2 ";
  for (const rule& r : rules) {
    SCOPED_TRACE(std::string(r.type) + " --round " + r.round);
    write_file(dir + "/points.vrp", with_points(r.type, points));
    write_file(dir + "/matrix.vrp", with_matrix(formula_of(r.type, r.rounding), points));
    const command_result computed = run_in(dir, solver(args + "--matrix never --round " + r.round +
                                                       " --sol computed.sol --out a points.vrp"));
    const command_result held = run_in(dir, solver(args + "--sol held.sol --out b matrix.vrp"));
    ASSERT_EQ(computed.status, 0) << read_file(dir + "/stderr.txt");
    ASSERT_EQ(held.status, 0) << read_file(dir + "/stderr.txt");
    EXPECT_EQ(comparable(computed.output), comparable(held.output));
    EXPECT_EQ(read_file(dir + "/computed.sol"), read_file(dir + "/held.sol"));
    EXPECT_EQ(read_file(dir + "/a/solucao.dat"), read_file(dir + "/b/solucao.dat"));
  }
}

TEST(large_instances, the_methods_that_need_the_matrix_refuse_above_10000_customers) {
  const std::string dir = scratch_dir("large-limit");
  const int n = 10001;
  write_file(dir + "/big.vrp", on_a_grid("big", n, 40));
  for (const char* method : {"hybrid", "tabu", "annealing"}) {
    SCOPED_TRACE(method);
    const command_result r =
        run_in(dir, solver("-q --time 1 --method " + std::string(method) + " big.vrp"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(read_file(dir + "/stderr.txt")
                  .find("10001 customers are more than --method " + std::string(method) +
                        " takes, 10000"),
              std::string::npos)
        << read_file(dir + "/stderr.txt");
    EXPECT_NE(
        read_file(dir + "/stderr.txt").find("ils, the default method, takes larger instances"),
        std::string::npos);
  }
  const command_result classic = run_in(dir, solver("-q --classic --time 1 big.vrp"));
  EXPECT_EQ(classic.status, 1);
  EXPECT_NE(read_file(dir + "/stderr.txt").find("ils, the default method"), std::string::npos);
  // ils takes it, and answers with a feasible plan: after one iteration,
  // counted so that a slow machine gets as far (its start is not feasible).
  const command_result ils = run_in(
      dir, solver("-q --time 1000 --deadline none --max-iterations 1 --sol big.sol big.vrp"));
  ASSERT_EQ(ils.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(ils.output.find("feasible:        yes\n"), std::string::npos) << ils.output;
}

// Above 10,000 customers a run answers first from a sweep of the points,
// feasible at once, then from the descent of its insertion start: each
// answer is a plan of every customer once, and never worse than the sweep.
TEST(large_instances, a_large_run_answers_from_its_sweep_then_from_its_descent) {
  const std::string dir = scratch_dir("large-start");
  const int n = 12000;
  write_file(dir + "/big.vrp", on_a_grid("big", n, 60));
  const command_result swept = run_in(dir, solver("-q --time 0 --sol swept.sol big.vrp"));
  ASSERT_EQ(swept.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(swept.output.find("feasible:        yes\n"), std::string::npos) << swept.output;
  EXPECT_EQ(customers_of(read_file(dir + "/swept.sol")), one_to(n));
  EXPECT_NE(read_file(dir + "/fo_BT.out"), "");
  // Counted, so the same on every machine: two runs of one seed agree.
  const std::string counted = "-q --time 1000 --deadline none --max-iterations 30 --run 3 ";
  const command_result first = run_in(dir, solver(counted + "--sol first.sol big.vrp"));
  const command_result again = run_in(dir, solver(counted + "--sol again.sol --out b big.vrp"));
  ASSERT_EQ(first.status, 0) << read_file(dir + "/stderr.txt");
  ASSERT_EQ(again.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_EQ(read_file(dir + "/first.sol"), read_file(dir + "/again.sol"));
  EXPECT_EQ(customers_of(read_file(dir + "/first.sol")), one_to(n));
  EXPECT_LT(distance_in(first.output), distance_in(swept.output));
  // Timed: the descent's plans are noted as it goes, each a whole plan;
  // however far a slow build gets in 2 s, never worse than the sweep.
  const command_result timed = run_in(dir, solver("-q --time 2 --sol timed.sol --out c big.vrp"));
  ASSERT_EQ(timed.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_EQ(customers_of(read_file(dir + "/timed.sol")), one_to(n));
  EXPECT_LE(distance_in(timed.output), distance_in(swept.output));
}

// From 100,000 customers the set-up says its stages on standard error, in
// order; a budget of 0 is the sweep alone.
TEST(large_instances, the_set_up_of_a_very_large_instance_says_its_stages) {
  const std::string dir = scratch_dir("large-notes");
  write_file(dir + "/huge.vrp", on_a_grid("huge", 100000, 400));
  const command_result r = run_in(dir, solver("-q --time 0 huge.vrp"));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(r.output.find("feasible:        yes\n"), std::string::npos) << r.output;
  const std::string notes = read_file(dir + "/stderr.txt");
  size_t at = 0;
  for (const char* stage : {"cvrp-solve: set-up: read 100000 customers",
                            "set-up: neighbour lists made", "set-up: sweep: "}) {
    const size_t found = notes.find(stage, at);
    EXPECT_NE(found, std::string::npos) << stage << " in\n" << notes;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(notes.find("insertion start"), std::string::npos) << notes;
}
