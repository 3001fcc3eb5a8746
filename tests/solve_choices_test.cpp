// The choices of a tuned run: the penalty of auto and its 32-bit bound,
// the routes (VEHICLES, the slack, min, a number, a start), --classic, and
// the best known value that --bks auto finds beside an instance.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/solve_cli.h"
#include "model/route_vector.h"
#include "solve/choices/savings_start.h"
#include "solve/choices/tuned_choices.h"
#include "solve/formats/best_known.h"
#include "solve/runs/run_request.h"
#include "solve/setup/truck_counts.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// An instance of its own: a full matrix, the depot's demand 0 first.
solve_instance instance_of(std::vector<std::vector<float>> rows, std::vector<int32_t> demand,
                           int32_t capacity, int32_t vehicles = 0) {
  solve_instance inst;
  inst.name = "own";
  inst.n = static_cast<int32_t>(demand.size()) - 1;
  inst.capacity = capacity;
  inst.vehicles = vehicles;
  for (const auto& row : rows) inst.dist.insert(inst.dist.end(), row.begin(), row.end());
  for (size_t a = 0; a < rows.size(); ++a) inst.rows.push_back(inst.dist.data() + a * rows.size());
  inst.demand = std::move(demand);
  return inst;
}

// Distances scaled by `scale` between a depot and three customers: the
// longest legs in and out of a customer sum to 10 (5 + 5, at 2 and at 3).
solve_instance scaled(float scale, std::vector<int32_t> demand, int32_t capacity) {
  std::vector<std::vector<float>> rows{{0, 1, 1, 2}, {1, 0, 1, 4}, {1, 1, 0, 5}, {2, 3, 5, 0}};
  for (auto& row : rows)
    for (float& d : row) d *= scale;
  return instance_of(rows, std::move(demand), capacity);
}

TEST(solve_choices, the_auto_penalty_is_above_the_longest_legs_in_and_out_and_never_below_1000) {
  struct penalty_case {
    float scale;
    std::vector<int32_t> demand;
    int32_t weight;
  };
  // clang-format off
  const penalty_case cases[] = {
    {1.0f,     {0, 1, 1, 1}, 1000},        // 5 + 5 = 10: the built-in 1000
    {1000.0f,  {0, 1, 1, 1}, 10001},       // in 5000 (from 2), out 5000 (to 2): above 10000
    {250.5f,   {0, 1, 1, 1}, 2506},        // 2505 exactly, and one more
    // An excess of up to 2^21 units: 32 bits hold 1023 per unit, and the
    // rule gives way to that bound; at 3 x 2^20 units, 682: never below 1000.
    {1000.0f,  {0, 1 << 20, 1 << 20, 1}, 1023},
    {1000.0f,  {0, 1 << 21, 1 << 20, 1}, 1000},
  };
  // clang-format on
  for (const penalty_case& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(auto_penalty(scaled(c.scale, c.demand, 1)).weight, c.weight);
  }
}

solve_options tuned_options() {
  solve_options o;
  o.method = 2;
  return o;
}

TEST(solve_choices, the_routes_come_from_vehicles_or_the_minimum_plus_a_slack) {
  // Demands 3 x 4 in trucks of 5: K = 3.
  const std::vector<std::vector<float>> rows(4, std::vector<float>(4, 1.0f));
  const solve_instance plain = instance_of(rows, {0, 4, 4, 4}, 5);
  const solve_instance with_five = instance_of(rows, {0, 4, 4, 4}, 5, 5);
  const solve_instance with_two = instance_of(rows, {0, 4, 4, 4}, 5, 2);
  solve_options o = tuned_options();

  EXPECT_EQ(request_from(o, plain).routes, 3 + route_slack(3));
  EXPECT_EQ(request_from(o, with_five).routes, 5);
  EXPECT_EQ(request_from(o, with_five).vehicles_words, "VEHICLES of the file");
  o.vehicles = 4;
  EXPECT_EQ(request_from(o, with_five).routes, 4);
  o.vehicles.reset();
  o.vehicles_min = true;
  EXPECT_EQ(request_from(o, with_five).routes, 3);
  o.vehicles_min = false;
  o.classic = true;
  const solve_run_request classic = request_from(o, with_five);
  EXPECT_EQ(classic.routes, std::nullopt);
  EXPECT_EQ(classic.settings.penalty_weight, 1000);
  EXPECT_EQ(classic.diversify_after, 0);
  EXPECT_FALSE(classic.tuned);

  // VEHICLES below what the demands need is refused, with the way out.
  o.classic = false;
  EXPECT_EQ(failure_of([&] { request_from(o, with_two); }),
            "cvrp-solve: VEHICLES 2 is below 3, the fewest trucks that the demands of own need "
            "(use --vehicles min or a number)");
  o.vehicles_min = true;
  EXPECT_EQ(request_from(o, with_two).routes, 3);
}

TEST(solve_choices, the_fewest_trucks_count_the_customers_that_cannot_share_one) {
  struct truck_case {
    std::vector<int32_t> demand;  // the depot's 0 first
    int32_t capacity;
    int32_t fewest, first_fit;
  };
  std::vector<int32_t> heavy{0};  // 24 customers of 6 to 9: 180 units, 18 trucks by the total
  for (int32_t c = 0; c < 24; ++c) heavy.push_back(6 + c % 4);
  // clang-format off
  const truck_case cases[] = {
    {{0, 4, 4, 4},          5,  3,  3},
    {{0, 3, 3, 3, 3},       10, 2,  2},   // the total
    {heavy,                 10, 24, 24},  // above half the capacity: a truck each
    {{0, 6, 6, 5, 5, 5},    10, 4,  4},   // 27 units, two above half; a 5 shares with no 6
    {{0, 5, 4, 4, 3, 2, 2}, 10, 2,  3},   // 5+3+2 and 4+4+2 fit in 2; first fit takes 3
    {{0, 0, 7},             7,  1,  1},
  };
  // clang-format on
  for (const truck_case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.demand));
    EXPECT_EQ(fewest_trucks(c.demand, c.capacity), c.fewest);
    EXPECT_EQ(first_fit_decreasing_trucks(c.demand, c.capacity), c.first_fit);
  }
}

// 24 customers of 6 to 9 units in trucks of 10 need 24 trucks, though
// their total asks for 18: the default routes, the refusal, the minimum
// reported and the advice after an infeasible run all count 24.
TEST(solve_choices, an_instance_of_heavy_customers_gets_a_truck_for_each) {
  const std::string dir = scratch_dir("solve-choices-heavy");
  std::string vrp =
      "NAME : heavy\nTYPE : CVRP\nDIMENSION : 25\nEDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : 10\n"
      "NODE_COORD_SECTION\n1 0 0\n";
  for (int c = 0; c < 24; ++c)
    vrp += std::to_string(c + 2) + " " + std::to_string(10 * (c % 6)) + " " +
           std::to_string(10 + 10 * (c / 6)) + "\n";
  vrp += "DEMAND_SECTION\n1 0\n";
  for (int c = 0; c < 24; ++c)
    vrp += std::to_string(c + 2) + " " + std::to_string(6 + c % 4) + "\n";
  write_file(dir + "/heavy.vrp", vrp + "DEPOT_SECTION\n1\n-1\nEOF\n");
  const std::string solve = std::string(CVRP_SOLVE_EXE) + " -q --out out ";
  const std::string ils = solve + "--max-iterations 50 ";

  const command_result tuned = run_in(dir, ils + "--json run.json heavy.vrp");
  ASSERT_EQ(tuned.status, 0) << read_file(dir + "/stderr.txt");
  const std::string json = read_file(dir + "/run.json");
  EXPECT_NE(json.find("\"min_trucks\":24,"), std::string::npos) << json;
  // K itself: the slack of 2 above the total's 18 trucks is below it.
  EXPECT_NE(json.find("\"routes\":24,"), std::string::npos) << json;
  EXPECT_NE(tuned.output.find("\ntrucks:          24 used, minimum 24\n"), std::string::npos)
      << tuned.output;

  EXPECT_EQ(run_in(dir, ils + "--vehicles 23 heavy.vrp").status, 1);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "cvrp-solve: --vehicles 23 is below 24, the fewest trucks that the demands of heavy "
            "need\n");

  // --classic keeps the built-in program's 18 routes: the advice names a
  // count that works, not 19.
  const command_result classic =
      run_in(dir, solve + "--classic --max-cycles 2 --max-restarts 2 heavy.vrp");
  EXPECT_EQ(classic.status, 3);
  const std::string error = read_file(dir + "/stderr.txt");
  const size_t at = error.rfind("--vehicles ");
  ASSERT_NE(at, std::string::npos) << error;
  const std::string advised = error.substr(at + 11, error.find('\n', at) - at - 11);
  EXPECT_EQ(advised, "24") << error;
  EXPECT_EQ(run_in(dir, ils + "--vehicles " + advised + " heavy.vrp").status, 0);
}

TEST(solve_choices, a_tuned_run_diversifies_and_the_penalty_can_be_given) {
  const solve_instance inst = scaled(1000.0f, {0, 1, 1, 1}, 1);
  solve_options o = tuned_options();
  const solve_run_request tuned = request_from(o, inst);
  EXPECT_TRUE(tuned.tuned);
  EXPECT_EQ(tuned.settings.penalty_weight, 10001);
  EXPECT_GT(tuned.diversify_after, 0);
  EXPECT_GT(tuned.perturbation_swaps, 0);
  o.penalty = 50;
  EXPECT_EQ(request_from(o, inst).settings.penalty_weight, 50);
  o.classic = true;
  EXPECT_EQ(request_from(o, inst).settings.penalty_weight, 50);
  // The 32-bit check holds for a given weight as for the built-in one.
  o.penalty = 2147483647;
  EXPECT_NE(failure_of([&] { request_from(o, inst); }).find("32-bit"), std::string::npos);
}

TEST(solve_choices, bks_auto_reads_a_best_or_optimal_value_in_the_comment) {
  struct comment_case {
    const char* comment;
    std::optional<double> value;
  };
  // clang-format off
  const comment_case cases[] = {
    {"524.61",                                                              524.61},
    {"(Christophides and Eilon, Min no of trucks: 5, Optimal value: 521)",  521},
    {"(Christophides et al, No of trucks: 12, Best value: 1053)",           1053},
    {"Odyssey of Ulysses, No of trucks: 3, Optimal value: 7965",            7965},
    {"\"Generated by Uchoa, Pecin, Pessoa, Poggi, Subramanian, and Vidal (2013)\"", std::nullopt},
    {"Noon, Mittenthal and Pillai, 1994",                                   std::nullopt},
    {"",                                                                    std::nullopt},
    // Below the smallest best known value the gap can divide by: none.
    {"Optimal value: 0.0000001",                                            std::nullopt},
    {"0.000001",                                                            0.000001},
  };
  // clang-format on
  for (const comment_case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(best_known_in_comment(c.comment), c.value);
  }
}

TEST(solve_choices, bks_auto_takes_the_cost_of_the_sol_file_before_the_comment) {
  const std::string dir = scratch_dir("solve-bks-auto");
  write_file(dir + "/a.vrp", "");
  write_file(dir + "/a.sol", "Route #1: 1 2\r\nRoute #2: 3\r\nCost 27591\r\n");
  write_file(dir + "/b.sol", "Route #1: 1 2\nno cost here\n");
  const auto a = best_known_of(dir + "/a.vrp", "Optimal value: 5");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->value, 27591);
  EXPECT_EQ(a->source, "a.sol");
  const auto b = best_known_of(dir + "/b.vrp", "Optimal value: 5");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->value, 5);
  EXPECT_EQ(b->source, "COMMENT");
  EXPECT_FALSE(best_known_of(dir + "/c.vrp", "no value"));
}

TEST(solve_choices, the_savings_join_near_customers_within_the_capacity) {
  // The depot at (0, 0); customers 1 and 3 at (10, 0) and (10, 1), 2 and 4
  // at (-10, 0) and (-10, 1); two fit in a truck.  Joining a pair saves
  // 10 + 10 - 1 = 19; a pair across the depot saves 0.
  const double x[] = {0, 10, -10, 10, -10}, y[] = {0, 0, 0, 1, 1};
  std::vector<std::vector<float>> rows(5, std::vector<float>(5));
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b)
      rows[a][b] = static_cast<float>(std::hypot(x[a] - x[b], y[a] - y[b]));
  const solve_instance inst = instance_of(rows, {0, 1, 1, 1, 1}, 2);
  EXPECT_EQ(savings_start(inst, 3), (std::vector<int32_t>{0, 1, 3, 0, 2, 4, 0, 0}));
  EXPECT_TRUE(is_valid_route_vector(8, savings_start(inst, 3).data(), 4, 3));
  // Two routes at least: more than asked for when the savings need them.
  EXPECT_EQ(savings_start(inst, 1), (std::vector<int32_t>{0, 1, 3, 0, 2, 4, 0}));
  // One neighbour each is enough here; none leaves every customer alone.
  EXPECT_EQ(savings_start(inst, 2, 1), (std::vector<int32_t>{0, 1, 3, 0, 2, 4, 0}));
  EXPECT_EQ(savings_start(inst, 4, 0), (std::vector<int32_t>{0, 1, 0, 2, 0, 3, 0, 4, 0}));
}

TEST(solve_choices, equal_savings_are_taken_in_the_order_of_their_customers) {
  // Three customers 10 from the depot and from each other: every pair saves
  // 10 + 10 - 10 = 10, and only one pair fits in a truck.  The pair of the
  // lowest customers, 1 and 2, is joined; 1 and 3, or 2 and 3, would make
  // another start.
  const solve_instance inst = instance_of(
      {{0, 10, 10, 10}, {10, 0, 10, 10}, {10, 10, 0, 10}, {10, 10, 10, 0}}, {0, 1, 1, 1}, 2);
  EXPECT_EQ(savings_start(inst, 2), (std::vector<int32_t>{0, 1, 2, 0, 3, 0}));
}

int parse(std::vector<std::string> args, solve_options& options) {
  args.insert(args.begin(), "cvrp-solve");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(solve_choices, the_command_line_reads_the_choices_and_several_instances) {
  const std::string vrp = test_data_dir() + "/vrplib/small_euc.vrp";
  solve_options o;
  ASSERT_EQ(parse({vrp}, o), -1);
  EXPECT_FALSE(o.classic);
  EXPECT_FALSE(o.vehicles_min);
  EXPECT_FALSE(o.penalty);
  EXPECT_FALSE(o.bks_auto);
  EXPECT_EQ(o.instances, std::vector<std::string>{vrp});

  solve_options c;
  ASSERT_EQ(parse({"--classic", "--vehicles", "min", "--penalty", "0250", "--bks", "auto", vrp}, c),
            -1);
  EXPECT_TRUE(c.classic);
  EXPECT_TRUE(c.vehicles_min);
  EXPECT_FALSE(c.vehicles);
  EXPECT_EQ(c.penalty, 250);
  EXPECT_TRUE(c.bks_auto);
  EXPECT_FALSE(c.best_known);

  solve_options several;
  ASSERT_EQ(parse({"--runs", "1-2", "--penalty", "auto", "--table", "t.csv", vrp, vrp}, several),
            -1);
  EXPECT_EQ(several.instances.size(), 2u);
  EXPECT_EQ(several.instance, vrp);
  EXPECT_FALSE(several.penalty);
  EXPECT_EQ(several.table_file, "t.csv");

  // clang-format off
  const std::vector<std::vector<std::string>> refused = {
    {"--penalty", "0"}, {"--penalty", "x"}, {"--penalty", "2147483648"}, {"--vehicles", "most"},
    {"--table", "t.csv"},                   // only with --runs
    {"--bks", "autox"},
  };
  // clang-format on
  for (std::vector<std::string> args : refused) {
    args.push_back(vrp);
    SCOPED_TRACE(::testing::PrintToString(args));
    solve_options r;
    EXPECT_EQ(parse(args, r), usage_error_status);
  }
}

}  // namespace
