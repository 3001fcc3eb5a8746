// Several instances in one command: the table of the instances and its
// CSV, each instance's folder, --bks auto, and failures before any file;
// and the summary of a tuned run (its choices, its time to best and its
// peak memory).
#include <gtest/gtest.h>

#include <regex>

#include "solve/outputs/instance_table.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " " + hybrid_unless_named(args);
}
std::string vrplib(const std::string& name) {
  return shell_quote(test_data_dir() + "/vrplib/" + name);
}

solve_run_result result_of(float distance, double best_seconds, double seconds, int32_t excess) {
  solve_run_result r;
  r.outcome.fomin = distance;
  r.outcome.distance = distance;
  r.length = distance;
  r.outcome.best_seconds = best_seconds;
  r.outcome.seconds = seconds;
  r.excess = excess;
  return r;
}

TEST(solve_instances, the_table_gives_each_instance_and_the_averages) {
  // Gaps to 100: 1%, 2%, 6% (mean 103); to 50: 2%, 6%, 10% (mean 53).
  const std::vector<instance_row> rows{
      row_of("alpha", 10, 100.0,
             {result_of(101, 1, 10, 0), result_of(102, 2, 10, 0), result_of(106, 3, 10, 4)}),
      row_of("b", 20, 50.0,
             {result_of(51, 4, 20, 0), result_of(55, 5, 20, 0), result_of(53, 6, 20, 0)}),
      row_of("c", 5, std::nullopt,
             {result_of(7, 0.5, 2, 0), result_of(7, 0.5, 2, 0), result_of(7, 0.5, 2, 0)}),
  };
  EXPECT_EQ(rows[0].feasible, 2);
  EXPECT_EQ(rows[0].mean, 103.0);
  EXPECT_EQ(rows[1].best, 51.0);
  EXPECT_EQ(rows[1].worst, 55.0);
  // clang-format off
  const std::string expected =
      "instance      n          bks  feasible         best         mean        worst  gap best  gap mean gap worst   to best   seconds\n"
      "alpha        10          100       2/3       101.00       103.00       106.00     1.00%     3.00%     6.00%       2.0      10.0\n"
      "b            20           50       3/3        51.00        53.00        55.00     2.00%     6.00%    10.00%       5.0      20.0\n"
      "c             5         none       3/3         7.00         7.00         7.00         -         -         -       0.5       2.0\n"
      "average                            8/9                                            1.50%     4.50%     8.00%       2.5      10.7\n";
  EXPECT_EQ(instance_table_text(rows), expected);
  const std::string csv =
      "instance,customers,bks,runs,feasible,best,mean,worst,gap_best_pct,gap_mean_pct,gap_worst_pct,"
      "mean_time_to_best_s,mean_seconds\n"
      "alpha,10,100,3,2,101.000000,103.000000,106.000000,1.0000,3.0000,6.0000,2.000,10.000\n"
      "b,20,50,3,3,51.000000,53.000000,55.000000,2.0000,6.0000,10.0000,5.000,20.000\n"
      "c,5,,3,3,7.000000,7.000000,7.000000,,,,0.500,2.000\n"
      "average,,,9,8,,,,1.5000,4.5000,8.0000,2.500,10.667\n";
  // clang-format on
  EXPECT_EQ(instance_table_csv(rows), csv);
}

TEST(solve_instances, several_instances_share_the_jobs_and_get_a_folder_each) {
  const std::string dir = scratch_dir("solve-instances");
  write_file(dir + "/small_euc.sol", "Route #1: 1 2\nCost 250\n");
  run_in(dir, "cp " + vrplib("small_euc.vrp") + " " + vrplib("sample-n50.vrp") + " .");
  const std::string args = "--time 1000 --max-cycles 1 --max-restarts 2 --runs 1-2 --bks auto ";
  const command_result r = run_in(
      dir, solve("-q --jobs 3 --table t.csv --out out " + args + "small_euc.vrp sample-n50.vrp"));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const std::vector<std::string> lines = split_lines(r.output);
  ASSERT_EQ(lines.size(), 4u) << r.output;
  EXPECT_EQ(lines[0].rfind("instance ", 0), 0u);
  // small_euc: its .sol's Cost; sample-n50: its COMMENT's best value.
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("small_euc +6 +250 +2/2 .*"))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("sample-n50 +50 +558 +2/2 .*"))) << lines[2];
  EXPECT_EQ(lines[3].rfind("average ", 0), 0u);
  EXPECT_EQ(split_lines(read_file(dir + "/t.csv")).size(), 4u);
  for (const char* name : {"small_euc", "sample-n50"}) {
    const std::string folder = dir + "/out/" + name;
    EXPECT_EQ(split_lines(read_file(folder + "/resultados.dat")).size(), 2u) << name;
    EXPECT_TRUE(file_exists(folder + "/best.sol")) << name;
    EXPECT_TRUE(file_exists(folder + "/run-002/fo_BT.out")) << name;
  }

  // The same runs one instance at a time, one job: the same distances.
  const command_result alone = run_in(dir, solve("-q --out alone " + args + "sample-n50.vrp"));
  ASSERT_EQ(alone.status, 0);
  EXPECT_EQ(read_file(dir + "/alone/run-002/solucao.dat"),
            read_file(dir + "/out/sample-n50/run-002/solucao.dat"));
}

TEST(solve_instances, a_bad_instance_or_option_fails_before_any_file) {
  const std::string dir = scratch_dir("solve-instances-failures");
  write_file(dir + "/bad.vrp", "NAME : bad\nTYPE : VRPTW\n");
  struct failure_case {
    std::string args;
    int status;
    std::string says;
  };
  const std::string usage =
      "Usage: cvrp-solve [options] INSTANCE\nRun with --help for more information.\n";
  const std::string small = vrplib("small_euc.vrp");
  // clang-format off
  const failure_case cases[] = {
    {"--runs 1-2 " + small + " bad.vrp", 1, "bad.vrp:2: unsupported TYPE 'VRPTW' (supported: CVRP, ACVRP)\n"},
    {small + " " + small,               2, "cvrp-solve: several instances need --runs A-B (--runs N-N for one run each)\n" + usage},
    {"--runs 1-2 --bks 5 " + small + " " + small, 2, "cvrp-solve: --bks VALUE is for one instance; several take --bks auto\n" + usage},
    {"--runs 1-2 --sol a.sol " + small + " " + small, 2, "cvrp-solve: --sol and --svg are for one instance; with "
                                        "several, each instance's folder in --out gets best.sol\n" + usage},
    {"--runs 1-2 --table no/such/t.csv " + small + " " + small, 1, "no/such/t.csv: cannot be written: no/such: No such file or directory\n"},
  };
  // clang-format on
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, solve("-q --time 0 --out out " + c.args));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_file(dir + "/stderr.txt"), c.says);
    EXPECT_FALSE(file_exists(dir + "/out"));
  }
}

TEST(solve_instances, a_tuned_summary_says_its_choices_and_its_time_to_best) {
  const std::string dir = scratch_dir("solve-tuned-summary");
  const command_result r =
      run_in(dir, solve("-q --time 1000 --max-cycles 1 --max-restarts 3 --bks auto " +
                        vrplib("sample-n50.vrp")));
  ASSERT_EQ(r.status, 0);
  const std::string choices =
      "penalty:         1000 per unit above capacity (auto: the longest legs in and out of a "
      "customer sum "
      "to 176, so the built-in 1000)\n"
      "diversify:       after 1 tabu restart without a new best, 10 random swaps of the best\n"
      "vehicles:        7 routes in the vector (K + 2, empty routes allowed)\n";
  EXPECT_NE(r.output.find(choices), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("iterations:"), std::string::npos);
  EXPECT_NE(r.output.find(" in 3 restarts\n"), std::string::npos) << r.output;
  EXPECT_TRUE(std::regex_search(
      r.output, std::regex("\nseconds: +([0-9.]+)\ntime to best: +[0-9]+\\.[0-9]{3} s\n"
                           "first feasible: +none\n"  // the built-in searches do not say it
                           "gap: +[0-9.]+% to the best known 558\n"
                           "peak memory: +[0-9]+\\.[0-9] MB\n$")))
      << r.output;
  EXPECT_EQ(read_file(dir + "/stderr.txt"), "cvrp-solve: best known 558 from COMMENT\n");
}

}  // namespace
