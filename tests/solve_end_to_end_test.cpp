// cvrp-solve run as a program: without --quiet it must give exactly the
// console and the files of cvrp's reference runs; with --quiet only the
// summary; the .sol file checked against distances recomputed here; runs
// bounded by counts alone repeat exactly; and failures exit with 1 or 2,
// leaving nothing written.  Every run has a time budget of 0 or is bounded
// by counts, so none depends on the speed of the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// Without a deadline: these runs are compared with cvrp's, and a loaded
// machine (the sanitizer build) must not cut them short.
std::string solve(const std::string& args) {
  // The tests that pass no --method still report "hybrid" in the summary, so the helper settles
  // the method here; cvrp-solve's own default is ils. The arguments are pasted in unquoted, so a
  // caller must quote any path that could hold a space.
  return std::string(CVRP_SOLVE_EXE) + " --deadline none " + hybrid_unless_named(args);
}
// A folder instance, which carries no capacity: a run on it needs --capacity, or it ends with
// status 2. The .vrp file below holds its own.
std::string cmt1() { return shell_quote(test_data_dir() + "/cmt1"); }
std::string small_euc() { return shell_quote(test_data_dir() + "/vrplib/small_euc.vrp"); }

// One method and what its run must give. results_start stops before the seconds, which differ from
// run to run, so it is compared as a prefix only.
struct reference_case {
  const char* method;
  const char* stdout_md5;  // as in the reference runs of cvrp
  const char* results_start;
};

// Runs each method without -q in a folder of its own, since the output files have fixed names and
// one method's would otherwise be taken for another's.
TEST(solve_end_to_end, gives_the_console_and_files_of_cvrp_on_the_reference_pair) {
  // clang-format off
  const reference_case cases[] = {
    {"hybrid",    "ed590a3acfdf9921b30904004ed971f0", "6\t  543.318726\t  "},
    {"tabu",      "9552a3e9052783357b15d4180f484a5c", "6\t  534.818237\t  "},
    {"annealing", "771127fad582d9d0476e76c1bd1f04b4", "6\t  601.571411\t  "},
  };
  // clang-format on
  for (const reference_case& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string dir = scratch_dir(std::string("solve-reference-") + c.method);
    const command_result r = run_in(dir, solve("--classic --time 0 --capacity 160 --method " +
                                               std::string(c.method) + " " + cmt1()));
    ASSERT_EQ(r.status, 0);
    // The hash covers the whole console once the lines with times are taken out, so a single
    // changed character fails it. The message then shows two hashes only; print r.output to see
    // what differs.
    EXPECT_EQ(md5_of(without_time_lines(r.output)), c.stdout_md5);
    const std::string results = read_file(dir + "/resultados.dat");
    // rfind with position 0 can match only at the very start, so this is a prefix test: run 6,
    // then the objective, with the seconds left free.
    EXPECT_EQ(results.rfind(c.results_start, 0), 0u) << results;
    EXPECT_EQ(split_lines(results).size(), 1u);
    // Compared whole, so a new warning or note on standard error fails here too.
    EXPECT_EQ(read_file(dir + "/stderr.txt"), "cvrp-solve: distances: distancia.dat as given\n");
    if (std::string(c.method) == "hybrid") {
      EXPECT_EQ(md5_of(read_file(dir + "/solucao.dat")), "3c55b3d8384cf9e155ba0def3fe3c3ae");
      EXPECT_EQ(split_lines(read_file(dir + "/fo_SA.out")).size(), 151u);
      EXPECT_EQ(split_lines(read_file(dir + "/fo_BT.out")).size(), 21u);
    }
  }
}

// The same run as the hybrid reference above, now with -q, --bks and --out. The summary is checked
// in two parts: the fixed lines as text, then the measured ones by pattern.
TEST(solve_end_to_end, quiet_prints_only_the_summary_and_writes_the_files_in_out) {
  const std::string dir = scratch_dir("solve-quiet");
  // Neither runs nor runs/a exists in the scratch folder, so the program has to make both levels.
  const command_result r = run_in(
      dir, solve("--classic -q --time 0 --capacity 160 --bks 524.61 --out runs/a " + cmt1()));
  ASSERT_EQ(r.status, 0);
  // Not shell-quoted, unlike cmt1(): the summary prints the path as the program received it, after
  // the shell has removed the quotes.
  const std::string path = test_data_dir() + "/cmt1";
  // The objective is the searches' single-precision sum; the distance is
  // the same routes' legs summed in double, 5.5e-5 below it.  The gap:
  // (543.318671 - 524.61) / 524.61 = 3.566...%.
  const std::string expected =
      "instance:        cmt1 (" + path +
      ")\n"
      "customers:       50\n"
      "capacity:        160\n"
      "K:               5\n"
      "method:          hybrid\n"
      "seed:            6000 (run 6)\n"
      "time budget:     0 s, annealing until 0 s\n"
      "max cycles:      none\n"
      "max restarts:    none\n"
      "rounding:        distancia.dat as given\n"
      "best objective:  543.318726 (single-precision sum, as in resultados.dat)\n"
      "distance:        543.318671\n"
      "feasible:        yes\n"
      "trucks:          5 used, minimum 5\n"
      "moves:           330000 in 1 cooling cycles\n"
      "iterations:      3076 in 1 restarts\n";
  // Must be an ASSERT: with a shorter output the substr(expected.size()) below would throw instead
  // of reporting a failure. Here a short output merely compares unequal and ends the test.
  ASSERT_EQ(r.output.substr(0, expected.size()), expected);
  const std::string rest = r.output.substr(expected.size());
  // regex_match has to consume all of the rest, so an extra, missing or reordered line fails,
  // while the digits of the seconds and the memory stay free.
  EXPECT_TRUE(std::regex_match(rest, std::regex("seconds: +[0-9]+\\.[0-9]{3}\n"
                                                "first feasible:  none\n"
                                                "gap: +3\\.57% to the best known 524\\.61\n"
                                                "peak memory: +[0-9]+\\.[0-9] MB\n")))
      << rest;
  EXPECT_EQ(read_file(dir + "/stderr.txt"), "");  // not a terminal: no progress line
  // With --out, the results must not also appear in the working folder.
  EXPECT_FALSE(file_exists(dir + "/resultados.dat"));
  // The same hash as in the reference test: -q changes what is printed, not the solution found.
  EXPECT_EQ(md5_of(read_file(dir + "/runs/a/solucao.dat")), "3c55b3d8384cf9e155ba0def3fe3c3ae");
  EXPECT_EQ(read_file(dir + "/runs/a/resultados.dat").rfind("6\t  543.318726\t  ", 0), 0u);
  EXPECT_TRUE(file_exists(dir + "/runs/a/fo_SA.out"));
  EXPECT_TRUE(file_exists(dir + "/runs/a/fo_BT.out"));
}

// Parses the routes back from the file and adds up their legs from coordinates written out here,
// so an error in the program's own distances cannot hide itself.
TEST(solve_end_to_end, writes_a_sol_file_whose_cost_is_the_distance_of_its_routes) {
  const std::string dir = scratch_dir("solve-sol");
  const command_result r = run_in(dir, solve("-q --time 0 --sol best.sol " + small_euc()));
  ASSERT_EQ(r.status, 0);
  // small_euc.vrp: the depot is node 1 at (50,50); customer c is node c + 1.
  const double x[] = {50, 10, 20, 85, 90, 55, 12}, y[] = {50, 12, 90, 80, 15, 5, 60};
  // Rounds the Euclidean distance to the nearest integer. From the depot to customer 1 it is
  // hypot(40, 38) = 55.17, so 55. Each leg is rounded before summing; rounding the total instead
  // would give another cost.
  const auto nint = [&](int a, int b) {
    return std::floor(std::hypot(x[a] - x[b], y[a] - y[b]) + 0.5);
  };

  const std::vector<std::string> lines = split_lines(read_file(dir + "/best.sol"));
  // At least one route and the Cost line. This also keeps lines.back() and the loop below from
  // working on an empty file.
  ASSERT_GE(lines.size(), 2u);
  std::set<int> seen;
  double cost = 0;
  // Group 1 is the route's number, group 2 its customers, each with a leading space. At least one
  // customer is required, so an empty route is refused.
  const std::regex route("Route #([0-9]+):((?: [0-9]+)+)");
  // Stops before the last line, which holds the cost and is checked after the loop.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[k], m, route)) << lines[k];
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(k + 1));  // numbered without gaps
    std::istringstream stops(m[2]);
    int last = 0;
    // last takes the value of c after the body has run, so each leg goes from the previous stop,
    // the depot at first, to this one. For a route "1 6" the legs are 55 and 48, and the return
    // added below is 39: 142 in all.
    for (int c; stops >> c; last = c) {
      // Has to end the test before nint is called, as a customer outside 1 to 6 would index past
      // the coordinate arrays.
      ASSERT_TRUE(c >= 1 && c <= 6) << c;
      EXPECT_TRUE(seen.insert(c).second) << "customer " << c << " twice";
      cost += nint(last, c);
    }
    cost += nint(last, 0);
  }
  // With the range and the duplicates checked above, six distinct customers mean that none was
  // left out.
  EXPECT_EQ(seen.size(), 6u);
  char expected_cost[32];
  std::snprintf(expected_cost, sizeof expected_cost, "Cost %.0f", cost);
  EXPECT_EQ(lines.back(), expected_cost);
  // The summary must give the same cost with six decimals; the legs are whole numbers, so their
  // sum in double is exact.
  char summary_distance[48];
  std::snprintf(summary_distance, sizeof summary_distance, "distance:        %.6f\n", cost);
  EXPECT_NE(r.output.find(summary_distance), std::string::npos) << r.output;
}

TEST(solve_end_to_end, runs_bounded_by_counts_repeat_exactly) {
  // A time budget of 1000 s is never reached: the counts end both methods.
  const std::string args = "--time 1000 --max-cycles 3 --max-restarts 2 " + small_euc();
  // Empty only during the first pass, which leaves its files as the reference for the second.
  std::string first_dir;
  for (const char* name : {"solve-counted-1", "solve-counted-2"}) {
    const std::string dir = scratch_dir(name);
    const command_result r = run_in(dir, solve(args));
    ASSERT_EQ(r.status, 0);
    // Saved beside the run's other files, so that the second pass can read the first one's console
    // back.
    write_file(dir + "/console.txt", without_time_lines(r.output));
    if (first_dir.empty()) {
      first_dir = dir;
      continue;
    }
    EXPECT_EQ(read_file(dir + "/console.txt"), read_file(first_dir + "/console.txt"));
    EXPECT_EQ(read_file(dir + "/solucao.dat"), read_file(first_dir + "/solucao.dat"));
    // The logs hold elapsed seconds, which differ even between identical runs; only the remaining
    // text has to match.
    for (const char* log : {"/fo_SA.out", "/fo_BT.out"})
      EXPECT_EQ(without_seconds(read_file(dir + log)), without_seconds(read_file(first_dir + log)))
          << log;
  }
  // Equal runs alone would not show that the counts were what ended them. The summary, printed
  // with -q, states that exactly 3 cycles and 2 restarts were done.
  const command_result quiet = run_in(scratch_dir("solve-counted-q"), solve("-q " + args));
  EXPECT_NE(quiet.output.find("in 3 cooling cycles\n"), std::string::npos) << quiet.output;
  EXPECT_NE(quiet.output.find("in 2 restarts\n"), std::string::npos) << quiet.output;
}

// Status 1 is for files and instances that cannot be used, status 2 for a wrong command line,
// which also prints the usage lines.
TEST(solve_end_to_end, fails_with_one_line_and_leaves_nothing_written) {
  struct failure_case {
    std::string args;
    int status;
    std::string says;  // on standard error
  };
  // Shared by all the cases, so a resultados.dat left by one would also fail those after it.
  const std::string dir = scratch_dir("solve-failures");
  write_file(dir + "/bad.vrp", "NAME : bad\nTYPE : VRPTW\n");
  // One customer of demand 1 and a capacity of 2, so a single route is enough: a well-formed
  // instance that the annealing still has to refuse.
  write_file(dir + "/one.vrp",
             "NAME : one\nDIMENSION : 2\nCAPACITY : 2\nEDGE_WEIGHT_TYPE : EUC_2D\n"
             "NODE_COORD_SECTION\n1 0 0\n2 3 0\nDEMAND_SECTION\n1 0\n2 1\n"
             "DEPOT_SECTION\n1\n-1\n");
  // Used twice: with --capacity the command line is accepted and the missing demanda.dat is
  // reported (status 1); without it the command line itself is refused (status 2).
  run_in(dir, "mkdir empty");
  // clang-format off
  const failure_case cases[] = {
    {"bad.vrp",                       1, "bad.vrp:2: unsupported TYPE 'VRPTW' (supported: CVRP, ACVRP)\n"},
    {"missing.vrp",                   1, "missing.vrp: cannot be opened: No such file or directory\n"},
    {"--capacity 10 empty",           1, "O Arquivo empty/demanda.dat nao pode ser aberto.\n"},
    {"--time 0 one.vrp",              1, "cvrp-solve: one has one customer and one route: the annealing has no two "
                                         "positions to exchange (use --method tabu or --vehicles 2)\n"},
    {"--sol no/such/dir/x.sol " + small_euc(), 1, "no/such/dir/x.sol: cannot be written: no/such/dir: No such file or directory\n"},
    {"--sol same.out --json same.out " + small_euc(), 1, "same.out: cannot be written: it is also --sol\n"},
    {"--sol resultados.dat " + small_euc(), 1, "resultados.dat: cannot be written: it is also the run's resultados.dat\n"},
    {"--frobnicate " + small_euc(),   2, "cvrp-solve: The following argument was not expected: --frobnicate\n"
                                         "Usage: cvrp-solve [options] INSTANCE\n"
                                         "Run with --help for more information.\n"},
    {"empty",                         2, "cvrp-solve: --capacity is required when INSTANCE is a folder\n"
                                         "Usage: cvrp-solve [options] INSTANCE\n"
                                         "Run with --help for more information.\n"},
  };
  // clang-format on
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, solve(c.args));
    EXPECT_EQ(r.status, c.status);
    // These runs have no -q, so this also shows that the console stays silent until the checks
    // have passed.
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_file(dir + "/stderr.txt"), c.says);
    EXPECT_FALSE(file_exists(dir + "/resultados.dat"));
  }
}

// A command refused after --out is made, before its run, removes the
// folders it made (still empty); a folder that was there stays.
TEST(solve_end_to_end, a_command_refused_before_its_run_leaves_no_out_folder) {
  const std::string dir = scratch_dir("solve-refused-out");
  // Stands for a folder of the user's: the last case names it in --out, and it must outlive the
  // refusal.
  run_in(dir, "mkdir there");
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"--out new/deeper --sol same.out --json same.out",
       "same.out: cannot be written: it is also --sol\n"},
      {"--out new/deeper --sol new/deeper/resultados.dat",
       "new/deeper/resultados.dat: cannot be written: it is also the run's resultados.dat\n"},
      {"--out new/ --svg no/such/p",
       "no/such/p-progress.svg: cannot be written: no/such: No such "
       "file or directory\n"},
      {"--out there --sol same.out --json same.out",
       "same.out: cannot be written: it is also --sol\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, solve("-q --time 0 " + c.args + " " + small_euc()));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir + "/stderr.txt"), c.says);
    // Checking the parent covers new/deeper as well: both levels must be gone. It also means that
    // the next case starts without the folder.
    EXPECT_FALSE(file_exists(dir + "/new"));
    EXPECT_TRUE(file_exists(dir + "/there"));
  }
  // A run that starts keeps its folder.
  EXPECT_EQ(run_in(dir, solve("-q --time 0 --out new/deeper " + small_euc())).status, 0);
  EXPECT_TRUE(file_exists(dir + "/new/deeper/resultados.dat"));
}

TEST(solve_end_to_end, help_says_that_counts_make_a_run_reproducible) {
  const command_result r = run_in(scratch_dir("solve-help"), solve("--help"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("--max-cycles"), std::string::npos);
  // The phrase must stand unbroken in the help text; a line wrap inside it would fail this.
  EXPECT_NE(r.output.find("same result on any machine"), std::string::npos) << r.output;
}

}  // namespace
