// The default method of cvrp-solve, ils, end to end through the executable:
// the same seed gives the same run under an iteration budget, the answer is
// feasible and whole in every file, many runs say their mean time to the
// first feasible solution, and the deadline and an interrupt end it with its
// best solution written.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

std::string solver(const std::string& args) { return std::string(CVRP_SOLVE_EXE) + " " + args; }
std::string sample_n50() { return shell_quote(test_data_dir() + "/vrplib/sample-n50.vrp"); }

// The summary without the lines that hold wall-clock figures and the
// process's memory.
std::string without_clock_lines(const std::string& summary) {
  std::string kept;
  for (const std::string& line : split_lines(summary))
    if (line.rfind("seconds:", 0) != 0 && line.rfind("time to best:", 0) != 0 &&
        line.rfind("first feasible:", 0) != 0 && line.rfind("moves:", 0) != 0 &&
        line.rfind("peak memory:", 0) != 0)
      kept += line + "\n";
  return kept;
}

std::string ils_fixture(const std::string& name) {
  return shell_quote(test_data_dir() + "/ils/" + name);
}

// The value of the summary's `distance:` line (the routes' legs summed in double).
std::string distance_of(const std::string& summary) {
  for (const std::string& line : split_lines(summary))
    if (line.rfind("distance:", 0) == 0) return line.substr(line.find_first_not_of(' ', 9));
  return "no distance line in: " + summary;
}

// An ils run of `args` on an instance under an iteration budget: its summary.
std::string counted_run(const std::string& dir, const std::string& args) {
  const command_result r =
      run_in(dir, solver("-q --time 1000 --deadline none --method ils " + args));
  EXPECT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  return r.output;
}

// The cost of each route of a .sol file is not recomputed here; that the
// routes name every customer once is what --initial's reader checks when the
// file is read back (a run from it must start).
void expect_readable_solution(const std::string& dir, const std::string& sol) {
  const command_result again = run_in(dir, solver("-q --time 0 --vehicles 7 --initial " + sol +
                                                  " " + sample_n50() + " > /dev/null"));
  EXPECT_EQ(again.status, 0) << read_file(dir + "/stderr.txt");
}

}  // namespace

TEST(ils, the_same_seed_gives_the_same_run_under_an_iteration_budget) {
  const std::string args = "-q --time 1000 --deadline none --max-iterations 300 --run 3 ";
  std::string first_summary, first_log, first_sol;
  for (const char* name : {"ils-same-1", "ils-same-2"}) {
    const std::string dir = scratch_dir(name);
    const command_result r = run_in(dir, solver(args + "--sol best.sol --out out " + sample_n50()));
    ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
    EXPECT_NE(r.output.find("method:          ils\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("iterations:      300 of ruin and recreate"), std::string::npos);
    EXPECT_NE(r.output.find("feasible:        yes\n"), std::string::npos);
    const std::string summary = without_clock_lines(r.output);
    const std::string log = without_seconds(read_file(dir + "/out/fo_BT.out"));
    const std::string sol = read_file(dir + "/best.sol");
    expect_readable_solution(dir, "best.sol");
    if (first_summary.empty()) {
      first_summary = summary, first_log = log, first_sol = sol;
      continue;
    }
    EXPECT_EQ(summary, first_summary);
    EXPECT_EQ(log, first_log);
    EXPECT_EQ(sol, first_sol);
  }
  EXPECT_FALSE(first_log.empty());
}

TEST(ils, many_runs_on_threads_are_the_runs_one_by_one) {
  const std::string dir = scratch_dir("ils-runs");
  const std::string args = "-q --time 1000 --deadline none --max-iterations 100 ";
  const command_result together =
      run_in(dir, solver(args + "--runs 1-3 --jobs 3 --out par " + sample_n50()));
  ASSERT_EQ(together.status, 0);
  EXPECT_TRUE(std::regex_search(
      together.output,
      std::regex(
          "\nfirst feasible:  [0-9]+\\.[0-9]{3} s on average \\(3 of 3 runs found one\\)\n")))
      << together.output;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    const std::string alone = "alone-" + std::to_string(run);
    ASSERT_EQ(run_in(dir, solver(args + "--run " + std::to_string(run) + " --out " + alone + " " +
                                 sample_n50()))
                  .status,
              0);
    const std::string folder = "par/run-00" + std::to_string(run);
    EXPECT_EQ(read_file(dir + "/" + folder + "/solucao.dat"),
              read_file(dir + "/" + alone + "/solucao.dat"));
    EXPECT_EQ(without_seconds(read_file(dir + "/" + folder + "/fo_BT.out")),
              without_seconds(read_file(dir + "/" + alone + "/fo_BT.out")));
  }
}

TEST(ils, the_deadline_ends_it_with_its_best_written) {
  const std::string dir = scratch_dir("ils-deadline");
  const command_result r =
      run_in(dir, solver("-q --time 1000 --deadline 0.3 --sol best.sol --out out " + sample_n50()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_NE(r.output.find("ended:           at the deadline, 0.3 s\n"), std::string::npos)
      << r.output;
  EXPECT_NE(read_file(dir + "/out/solucao.dat").find("ROTEIRO"), std::string::npos);
  EXPECT_EQ(split_lines(read_file(dir + "/out/resultados.dat")).size(), 1u);
  expect_readable_solution(dir, "best.sol");
}

TEST(ils, an_interrupt_ends_it_with_its_best_written) {
  const std::string dir = scratch_dir("ils-interrupt");
  // The run is interrupted once it has logged a first best, well before its
  // budget; its status is that of the signal.
  const command_result r = run_in(
      dir, "{ " +
               solver("-q --time 1000 --deadline none --sol best.sol --out out " + sample_n50()) +
               " > summary.txt & pid=$!; while [ ! -s out/fo_BT.out ]; do sleep 0.05; done; "
               "sleep 0.2; kill -INT $pid; wait $pid; echo $? > status.txt; }");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir + "/status.txt"), "130\n") << read_file(dir + "/stderr.txt");
  EXPECT_NE(read_file(dir + "/summary.txt").find("ended:           interrupted"),
            std::string::npos);
  EXPECT_NE(read_file(dir + "/out/solucao.dat").find("ROTEIRO"), std::string::npos);
  EXPECT_EQ(split_lines(read_file(dir + "/out/resultados.dat")).size(), 1u);
  expect_readable_solution(dir, "best.sol");
}

// Runs pinned to their distance, to the last printed digit: so few
// iterations that the result still depends on the seed, on small instances
// of their own (tests/data/ils: real and integer distances, asymmetric,
// granular lists shorter than the routes).  These pins are meant to move:
// change them, in the same commit, whenever a change makes the search do
// something else for a seed (its moves, their order, its draws); a pin that
// moves without such a change is a fault.
TEST(ils, pinned_runs_end_at_their_pinned_distance) {
  struct pinned_run {
    const char* instance;
    const char* args;
    const char* distance;
  };
  // clang-format off
  const pinned_run runs[] = {
    {"ils_euc_18.vrp",  "--round none --max-iterations 1 --seed 1",               "520.008540"},
    {"ils_asym_14.vrp", "--max-iterations 3 --seed 1",                            "537.000000"},
    {"ils_euc_30.vrp",  "--round none --granular 6 --max-iterations 30 --seed 1", "751.585122"},
  };
  // clang-format on
  const std::string dir = scratch_dir("ils-pinned");
  for (const pinned_run& run : runs) {
    SCOPED_TRACE(run.instance);
    const std::string summary =
        counted_run(dir, std::string(run.args) + " " + ils_fixture(run.instance));
    EXPECT_EQ(distance_of(summary), run.distance);
    EXPECT_NE(summary.find("feasible:        yes\n"), std::string::npos) << summary;
  }
}

// The seed is the run's: of four seeds on an instance where ten iterations
// are far from settling, not all end at the same distance.
TEST(ils, different_seeds_give_different_runs) {
  const std::string dir = scratch_dir("ils-seeds");
  std::set<std::string> distances;
  for (const char* seed : {"1", "2", "3", "4"}) {
    distances.insert(distance_of(
        counted_run(dir, std::string("--round none --granular 6 --max-iterations 10 --seed ") +
                             seed + " " + ils_fixture("ils_euc_30.vrp"))));
  }
  EXPECT_GT(distances.size(), 1u);
}
