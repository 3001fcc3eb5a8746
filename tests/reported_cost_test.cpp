// The costs that cvrp-solve reports are the routes' length summed in double
// from the instance's distances, not the searches' single-precision running
// sum, which drifts: legs of 2^24, 1 and 2^24 sum to 2^25 in float (the 1 is
// lost at 2^24, where a float's spacing is 2) and to 2^25 + 1 in double.
#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

TEST(reported_cost, summary_and_sol_give_the_length_summed_in_double) {
  const std::string dir = scratch_dir("reported-cost");
  const std::string instance = shell_quote(test_data_dir() + "/vrplib/float_drift.vrp");
  const command_result r = run_in(dir, std::string(CVRP_SOLVE_EXE) + " -q --method tabu --time 0 " +
                                           "--bks 33554433 --sol best.sol " + instance);
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  // Either order of the two customers is the same three legs.
  EXPECT_NE(r.output.find("\nbest objective:  33554432.000000 (single-precision sum"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\ndistance:        33554433.000000\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\ngap:             0.00% to the best known 3.35544e+07\n"),
            std::string::npos)
      << r.output;
  const std::string sol = read_file(dir + "/best.sol");
  EXPECT_TRUE(sol == "Route #1: 1 2\nCost 33554433\n" || sol == "Route #1: 2 1\nCost 33554433\n")
      << sol;
  // resultados.dat keeps cvrp's single-precision figure.
  EXPECT_EQ(read_file(dir + "/resultados.dat").rfind("6\t  33554432.000000\t", 0), 0u)
      << read_file(dir + "/resultados.dat");
}

TEST(reported_cost, the_runs_table_and_gaps_use_the_length_summed_in_double) {
  const std::string dir = scratch_dir("reported-cost-runs");
  const std::string instance = shell_quote(test_data_dir() + "/vrplib/float_drift.vrp");
  const command_result r = run_in(dir, std::string(CVRP_SOLVE_EXE) + " -q --method tabu --time 0 " +
                                           "--runs 1-2 --bks 33554433 --sol best.sol " + instance);
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(r.output.find(" 33554432.000000 33554433.000000       1 "), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\ngap:             best 0.00%, mean 0.00%, worst 0.00%"),
            std::string::npos)
      << r.output;
  EXPECT_NE(read_file(dir + "/best.sol").find("\nCost 33554433\n"), std::string::npos);
}

}  // namespace
