// A route-duration limit (DISTANCE) and service times (SERVICE_TIME) outside
// the search: the duration above the limit of a route vector, the checks
// and refusals before a run, and what the summary, the JSON, the table,
// the .sol file and the exit status say of an answer whose routes run long.
// The fixture's legs are whole lengths (3-4-5 triangles), so every
// duration is exact in double and compared exactly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "solve/outputs/instance_table.h"
#include "solve/outputs/json_output.h"
#include "solve/outputs/run_ending.h"
#include "solve/outputs/summary.h"
#include "solve/setup/duration_bound.h"
#include "solve/setup/instance.h"
#include "solve/setup/instance_arrays.h"
#include "solve/setup/instance_checks.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using nlohmann::json;

// Depot (0,0), customers 1 (3,4), 2 (6,8), 3 (6,0), demands 3 each in
// trucks of 10: legs 0-1 5, 0-2 10, 0-3 6, 1-2 5, 1-3 5, 2-3 8.  DISTANCE
// 24, SERVICE_TIME 2.5: one route of all three takes at least 24 + 7.5.
std::string fixture() { return test_data_dir() + "/vrplib/route_durations.vrp"; }

solve_instance loaded(int32_t method = ils_method) {
  solve_options options;
  options.instance = fixture();
  options.method = method;
  return load_instance(options);
}

std::string solve(const std::string& args) { return std::string(CVRP_SOLVE_EXE) + " " + args; }

// The routes a duration limit needs: the services' bound, and a
// nearest-neighbour plan's routes.  At 24: from the depot to 1 (5), on to 3
// (5; 2, as near, would make 5 + 5 + 10 + 5 = 25), back (21 with two
// services), then 2 alone (22.5).  With 5 of service at 25 every customer
// goes alone; with 11 at 31 the services alone need two routes.
TEST(route_limits, a_nearest_neighbour_plan_counts_the_routes_a_duration_limit_needs) {
  solve_instance instance = loaded();
  const struct {
    double duration, service_time;
    int32_t at_least, enough;
  } cases[] = {{24, 2.5, 1, 2}, {22.5, 2.5, 1, 2}, {25, 5, 1, 3}, {31, 11, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    instance.limits = {c.duration, c.service_time};
    const duration_routes routes = routes_for_duration(instance);
    EXPECT_EQ(routes.at_least, c.at_least);
    EXPECT_EQ(routes.enough, c.enough);
  }
  instance.limits = {};
  EXPECT_EQ(routes_for_duration(instance).enough, 0);
}

// Above the nearest-neighbour plan's size, a sweep around the depot counts
// the routes: 6,000 customers of demand 1 on a circle of radius 1000 (legs
// of about 1 between neighbours, 2000 there and back).  A limit that takes
// any route, trucks of 10, and a limit of one round trip each.
TEST(route_limits, a_sweep_counts_the_routes_of_a_large_duration_limited_instance) {
  const int32_t n = largest_planned_for_duration + 1000;
  instance_arrays arrays;
  arrays.rounding = distance_rounding::none;
  arrays.coordinates.push_back({0, 0});
  arrays.demands.push_back(0);
  for (int32_t c = 0; c < n; ++c) {
    const double angle = 2 * 3.141592653589793 * c / n;
    arrays.coordinates.push_back({1000 * std::cos(angle), 1000 * std::sin(angle)});
    arrays.demands.push_back(1);
  }
  const struct {
    int64_t capacity;
    double duration;
    int32_t enough;
  } cases[] = {{n, 1e9, 1}, {10, 1e9, n / 10}, {n, 2000.5, n}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enough);
    arrays.capacity = c.capacity;
    arrays.limits = {c.duration, 0};
    const solve_instance instance = instance_from_arrays(arrays);
    EXPECT_EQ(routes_for_duration(instance).enough, c.enough);
  }
}

// A start from a .sol file gets the routes a run without one gets: the
// demands need one truck (K), the duration limit two, and a run wrote this
// start with two routes.
TEST(route_limits, a_start_keeps_the_routes_a_duration_limit_needs) {
  const std::string dir = scratch_dir("route-limits-start");
  write_file(dir + "/start.sol", "Route #1: 1 3\nRoute #2: 2\nCost 43\n");
  const command_result r = run_in(
      dir, solve("-q --seed 1 --max-iterations 5 --initial start.sol " + shell_quote(fixture())));
  EXPECT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(r.output.find("feasible:        yes"), std::string::npos) << r.output;
}

TEST(route_limits, the_duration_excess_sums_each_route_above_the_limit) {
  solve_instance instance = loaded();
  ASSERT_EQ(instance.limits.duration, 24.0);
  ASSERT_EQ(instance.limits.service_time, 2.5);
  const double none = std::numeric_limits<double>::infinity();
  const struct {
    double duration, service_time;
    std::vector<int32_t> v;
    double excess;
  } cases[] = {
      {24, 2.5, {0, 1, 2, 0, 3, 0}, 1.0},     // 20 + 5 = 25; 6 + 6 + 2.5 within
      {24, 2.5, {0, 1, 3, 0, 2, 0, 0}, 0.0},  // 21 and 22.5; an empty route takes 0
      {24, 2.5, {0, 1, 2, 3, 0}, 7.5},        // 24 + 7.5
      {24, 2.5, {0, 2, 3, 0, 1, 0}, 5.0},     // 24 + 5 = 29; 10 + 2.5 within
      {12, 2.5, {0, 1, 0, 3, 0}, 3.0},        // 12.5 and 14.5: 0.5 + 2.5
      {24, 0, {0, 1, 2, 3, 0}, 0.0},          // at the limit exactly: within it
      {none, 2.5, {0, 1, 2, 3, 0}, 0.0},      // no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v) + " limit " + std::to_string(c.duration));
    instance.limits = {c.duration, c.service_time};
    EXPECT_EQ(routes_duration_excess(instance, c.v), c.excess);
  }
}

// A customer that alone, there and back with its service, takes longer
// than the limit leaves no feasible answer; at the limit it is taken.
TEST(route_limits, a_customer_whose_round_trip_exceeds_the_limit_is_refused) {
  solve_instance instance = loaded();
  instance.limits.duration = 22;  // customer 2: 10 + 10 + 2.5
  EXPECT_EQ(failure_of([&] { check_round_trips(instance); }),
            fixture() +
                ": customer 2 (node 3 of the file) takes 22.5 alone (there and back, and its "
                "service), more than the route-duration limit 22: no solution could be feasible");
  instance.limits.duration = 22.5;
  EXPECT_EQ(failure_of([&] { check_round_trips(instance); }), "");
}

// Refused before any output: a method other than ils, and a customer that
// no route can serve within the limit (checked before the run).
TEST(route_limits, refusals_come_before_any_output) {
  const std::string dir = scratch_dir("route-limits-refused");
  std::string tight = read_file(fixture());
  tight.replace(tight.find("DISTANCE : 24"), 13, "DISTANCE : 22");
  write_file(dir + "/tight.vrp", tight);
  write_file(dir + "/resultados.dat", "an old line\n");
  const std::string file = shell_quote(fixture());
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"--method tabu " + file,
       fixture() +
           ": a route-duration limit (DISTANCE) is taken by ils, the default method, not by "
           "--method tabu\n"},
      {"--classic " + file,
       fixture() +
           ": a route-duration limit (DISTANCE) is taken by ils, the default method, not by "
           "--classic\n"},
      {"tight.vrp",
       "tight.vrp: customer 2 (node 3 of the file) takes 22.5 alone (there and back, and its "
       "service), more than the route-duration limit 22: no solution could be feasible\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, solve("-q --time 0 --sol x.sol " + c.args));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir + "/stderr.txt"), c.says);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_file(dir + "/resultados.dat"), "an old line\n");
    EXPECT_FALSE(file_exists(dir + "/x.sol"));
  }
}

// One route for the three customers (--vehicles 1) cannot keep the limit,
// whatever the search does: exit status 3, the summary, the JSON and the
// advice say the duration, and no .sol is written unless asked for.
TEST(route_limits, an_answer_above_the_duration_limit_is_infeasible_everywhere) {
  const std::string dir = scratch_dir("route-limits-run");
  const std::string args = "-q --time 100000 --max-iterations 50 --out out --vehicles 1 ";
  const std::string file = shell_quote(fixture());
  const command_result r = run_in(dir, solve(args + "--json run.json --sol x.sol " + file));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.output.find("\ncapacity:        10\nroute duration:  at most 24, with 2.5 of service "
                          "at each customer\nK:               1\n"),
            std::string::npos)
      << r.output;
  // The shortest tour, 24 long, with its three services.
  EXPECT_NE(r.output.find("\nfeasible:        no: 7.5 above the route-duration limit\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "cvrp-solve: the best solution is infeasible: 7.5 above the route-duration limit in 1 "
            "route, no x.sol written (--sol-infeasible writes it); more routes, each shorter, may "
            "help: --vehicles 2\n");
  EXPECT_FALSE(file_exists(dir + "/x.sol"));
  const json doc = json::parse(read_file(dir + "/run.json"));
  EXPECT_EQ(doc["format"], 2);
  EXPECT_EQ(doc["instance"]["duration_limit"], 24.0);
  EXPECT_EQ(doc["instance"]["service_time"], 2.5);
  const json& run = doc["runs"][0];
  EXPECT_EQ(run["feasible"], false);
  EXPECT_EQ(run["excess"], 0);
  EXPECT_EQ(run["duration_excess"], 7.5);
  EXPECT_EQ(doc["statistics"]["feasible_runs"], 0);

  EXPECT_EQ(run_in(dir, solve(args + "--sol x.sol --sol-infeasible " + file)).status, 3);
  EXPECT_EQ(read_file(dir + "/x.sol").rfind("Route #1: ", 0), 0u);
  // A start of 28 + 7.5, 11.5 above the limit, gives way to the answer, at
  // most as long and as far above it.
  write_file(dir + "/start.sol", "Route #1: 1 3 2\nCost 28\n");
  EXPECT_EQ(
      run_in(dir, solve(args + "--initial start.sol --sol start.sol --sol-infeasible " + file))
          .status,
      3);
  EXPECT_NE(read_file(dir + "/start.sol"), "Route #1: 1 3 2\nCost 28\n")
      << read_file(dir + "/stderr.txt");

  // An instance without limits says so in the JSON, and nothing in the summary.
  const command_result plain =
      run_in(dir, solve("-q --time 100000 --max-iterations 20 --out out --json plain.json " +
                        shell_quote(test_data_dir() + "/vrplib/small_euc.vrp")));
  ASSERT_EQ(plain.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_EQ(plain.output.find("route duration"), std::string::npos) << plain.output;
  const json none = json::parse(read_file(dir + "/plain.json"));
  EXPECT_TRUE(none["instance"]["duration_limit"].is_null());
  EXPECT_EQ(none["instance"]["service_time"], 0.0);
  EXPECT_EQ(none["runs"][0]["duration_excess"], 0.0);
}

// The table of several instances counts those runs infeasible, names the
// limits below it, and the command ends with status 3 and the advice.
TEST(route_limits, the_table_of_instances_counts_routes_too_long_infeasible) {
  const std::string dir = scratch_dir("route-limits-table");
  const std::string file = shell_quote(fixture());
  const command_result r =
      run_in(dir, solve("-q --time 100000 --max-iterations 20 --vehicles 1 --runs 1-1 --out out "
                        "--table t.csv " +
                        file + " " + file));
  EXPECT_EQ(r.status, 3);
  const std::vector<std::string> lines = split_lines(r.output);
  ASSERT_EQ(lines.size(), 5u) << r.output;
  EXPECT_NE(lines[1].find(" 0/1 "), std::string::npos) << r.output;
  EXPECT_EQ(lines[4],
            "route duration: route_durations at most 24, with 2.5 of service at each customer; "
            "route_durations at most 24, with 2.5 of service at each customer");
  EXPECT_EQ(split_lines(read_file(dir + "/t.csv")).size(), 4u);  // no note in the CSV
  EXPECT_NE(read_file(dir + "/stderr.txt")
                .find("cvrp-solve: the best solution is infeasible: 7.5 above the route-duration "
                      "limit in 1 route; more routes, each shorter, may help: --vehicles 2\n"),
            std::string::npos)
      << read_file(dir + "/stderr.txt");
}

// Results as the outputs get them: a run above the duration limit only,
// one above capacity only, one above both.
TEST(route_limits, the_summaries_json_and_table_count_both_limits) {
  solve_instance instance;
  instance.name = "tiny";
  instance.path = "tiny.vrp";
  instance.n = 3;
  instance.capacity = 10;
  instance.limits = {24, 2.5};
  solve_run_request request;
  request.settings = settings_for(3, 10);
  std::vector<solve_run_result> results(3);
  for (solve_run_result& r : results) r.outcome.best = {0, 1, 2, 3, 0};
  results[0].duration_excess = 7.5;
  results[1].excess = 4;
  results[2].excess = 4;
  results[2].duration_excess = 0.25;

  const struct {
    size_t run;
    const char* says;
  } alone[] = {
      {0, "\nfeasible:        no: 7.5 above the route-duration limit\n"},
      {2,
       "\nfeasible:        no: 4 units above capacity and 0.25 above the route-duration limit\n"},
  };
  for (const auto& c : alone) {
    const std::string text = solve_summary(instance, request, results[c.run], std::nullopt, 0);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("\ncapacity:        10\nroute duration:  at most 24, with 2.5 of service "
                        "at each customer\n"),
              std::string::npos)
        << text;
  }
  runs_request runs;
  runs.base = request;
  runs.runs = {1, 3};
  const std::string table = runs_summary(instance, runs, results, std::nullopt, 0);
  EXPECT_NE(table.find("\nfeasible:        no: runs 2, 3 above capacity, runs 1, 3 above the "
                       "route-duration limit\n"),
            std::string::npos)
      << table;

  std::vector<solve_run_result> two(results.begin(), results.begin() + 2);
  two[1].excess = 0;  // within both
  const json doc =
      json::parse(instance_json({&instance, &request, std::nullopt, 1, 1, &two}, std::nullopt));
  EXPECT_EQ(doc["runs"][0]["feasible"], false);
  EXPECT_EQ(doc["runs"][0]["duration_excess"], 7.5);
  EXPECT_EQ(doc["runs"][1]["feasible"], true);
  EXPECT_EQ(doc["statistics"]["feasible_runs"], 1);

  instance_row row = row_of("tiny", 3, std::nullopt, two);
  EXPECT_EQ(row.feasible, 1);
  row.limits = instance.limits;
  const std::vector<std::string> lines = split_lines(instance_table_text({row}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "route duration: tiny at most 24, with 2.5 of service at each customer");
  row.limits = {};
  EXPECT_EQ(split_lines(instance_table_text({row})).size(), 3u);
}

// The advice after an answer above the duration limit: more routes, each
// shorter; above capacity too, the capacity's advice; at the deadline, the
// deadline's.
TEST(route_limits, the_ending_advises_more_routes_for_routes_too_long) {
  const struct {
    int32_t excess;
    double duration_excess;
    bool deadline;
    std::string says;
  } cases[] = {
      {0, 7.5, false,
       "cvrp-solve: the best solution is infeasible: 7.5 above the route-duration limit in 2 "
       "routes; more routes, each shorter, may help: --vehicles 3\n"},
      {3, 7.5, false,
       "cvrp-solve: the best solution is infeasible: 3 units above capacity and 7.5 above the "
       "route-duration limit in 2 routes; more routes may help: --vehicles 3\n"},
      {0, 0.5, true,
       "cvrp-solve: the best solution is infeasible: 0.5 above the route-duration limit in 2 "
       "routes; the deadline ended the search before its budget: a later --deadline may help, "
       "or more routes: --vehicles 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    run_ending ending;
    ending.excess = c.excess;
    ending.duration_excess = c.duration_excess;
    ending.deadline_reached = c.deadline;
    ending.routes = 2;
    ::testing::internal::CaptureStderr();
    const int status = report_ending(solve_options{}, ending);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says);
    EXPECT_EQ(status, infeasible_status);
  }
}

}  // namespace
