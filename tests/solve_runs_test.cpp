// Several runs (--runs, --jobs): runs on threads give exactly the runs one
// after the other, each in its own folder; resultados.dat keeps run order
// and what finished before a failure; the end table and its statistics;
// the progress line of several runs.
#include <gtest/gtest.h>

#include <regex>

#include "solve/outputs/summary.h"
#include "solve/runs/progress_display.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// Without a deadline: these runs are compared with cvrp's, and a loaded
// machine (the sanitizer build) must not cut them short.
std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " --deadline none " + hybrid_unless_named(args);
}
std::string cmt1() { return "--capacity 160 " + shell_quote(test_data_dir() + "/cmt1"); }

// Fields 1 and 2 of a results line: run and fomin, not the seconds.
std::string run_and_fomin(const std::string& line) {
  // The inner find gives the first tab and the outer one starts just past it, so the cut falls
  // before the second tab: "3\t  612.25\t  0.5" becomes "3\t  612.25". Given a whole one-line
  // file, the cut is still inside that line. With fewer than two tabs the outer find returns npos
  // and the text comes back whole.
  return line.substr(0, line.find('\t', line.find('\t') + 1));
}

// One command line to be tried both ways. The range first to last is inclusive, and args ends with
// the instance, so options are put in front of it.
struct jobs_case {
  const char* name;
  std::string args;
  int first, last, jobs;
};

// The cases differ in what stops a run (a time of 0, or counts under a time of 1000) and in how
// the threads are loaded: three jobs for four runs, two for three, and four for only two. The
// range 8-10 also crosses from one digit to two, which the folder names and the table's columns
// must bear.
TEST(solve_runs, jobs_give_exactly_the_runs_one_after_the_other) {
  const std::string small_euc = shell_quote(test_data_dir() + "/vrplib/small_euc.vrp");
  // clang-format off
  const jobs_case cases[] = {
    {"hybrid", "--time 0 " + cmt1(),                                         1, 4, 3},
    {"counts", "--time 1000 --max-cycles 2 --max-restarts 3 " + small_euc,  8, 10, 2},
    {"tabu",   "--time 0 --method tabu " + cmt1(),                           5, 6, 4},
  };
  // clang-format on
  for (const jobs_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = scratch_dir(std::string("solve-jobs-") + c.name);
    const std::string range = std::to_string(c.first) + "-" + std::to_string(c.last);
    const command_result together = run_in(
        dir,
        solve("--runs " + range + " --jobs " + std::to_string(c.jobs) + " --out par " + c.args));
    ASSERT_EQ(together.status, 0) << read_file(dir + "/stderr.txt");
    const std::vector<std::string> lines = split_lines(read_file(dir + "/par/resultados.dat"));
    // Fatal rather than EXPECT, because the loop below indexes lines by run: 8-10 needs exactly 3
    // lines.
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.last - c.first + 1));

    for (int run = c.first; run <= c.last; ++run) {
      SCOPED_TRACE(run);
      // The reference runs get a folder each beside par, so that none overwrites another's files
      // or the ones being compared.
      const std::string alone_dir = "alone-" + std::to_string(run);
      const command_result alone =
          run_in(dir, solve("--run " + std::to_string(run) + " --out " + alone_dir + " " + c.args));
      ASSERT_EQ(alone.status, 0);
      char name[16];
      // Run folders are numbered with at least three digits, so run 8 is run-008 and run 10 is
      // run-010.
      std::snprintf(name, sizeof name, "run-%03d", run);
      const std::string mine = dir + "/par/" + name, theirs = dir + "/" + alone_dir;
      // The lines are taken by position, not by the run number they hold: run 9 of 8-10 must be at
      // index 1. A file written in order of finishing would fail the next comparison.
      const std::string line = lines[static_cast<size_t>(run - c.first)];
      // Two separate executions are compared here, so the seconds are left out; the check below
      // can include them, since both of its sides come from the same execution.
      EXPECT_EQ(run_and_fomin(line), run_and_fomin(read_file(theirs + "/resultados.dat")));
      EXPECT_EQ(read_file(mine + "/resultados.dat"), line + "\n");
      // With several runs, what a run alone prints on standard output goes to console.txt in its
      // folder. None of the cases passes -q, which would leave that file out.
      EXPECT_EQ(without_time_lines(read_file(mine + "/console.txt")),
                without_time_lines(alone.output));
      EXPECT_EQ(read_file(mine + "/solucao.dat"), read_file(theirs + "/solucao.dat"));
      for (const char* log : {"/fo_SA.out", "/fo_BT.out"}) {
        // A log missing on both sides is a match, as a method need not write both; a log on one
        // side only is a failure.
        ASSERT_EQ(file_exists(mine + log), file_exists(theirs + log)) << log;
        if (file_exists(mine + log)) {
          EXPECT_EQ(without_seconds(read_file(mine + log)),
                    without_seconds(read_file(theirs + log)))
              << log;
        }
      }
      // The run's row of the end table: run, seed, its fomin.
      const std::string fomin =
          line.substr(line.find("\t  ") + 3, line.rfind("\t  ") - line.find("\t  ") - 3);
      // fomin is what lies between the first and the last tab with its two spaces: in "3\t
      // 612.25\t  0.5" those are at 1 and 10, so 10 - 1 - 3 = 6 characters from 4 on. The seed is
      // 1000 times the run. The newline in front ties the match to the start of a row, and the
      // space behind it keeps fomin from matching the beginning of a longer number.
      const std::regex row("\n *" + std::to_string(run) + " +" + std::to_string(1000 * run) + " +" +
                           fomin + " ");
      EXPECT_TRUE(std::regex_search(together.output, row)) << together.output;
    }
  }
}

// A range of one run on the default single thread: the run is done, not
// skipped with a status of 0.
TEST(solve_runs, a_range_of_one_run_performs_it) {
  const std::string dir = scratch_dir("solve-runs-one");
  const command_result r = run_in(dir, solve("-q --time 0 --runs 3-3 --out out " + cmt1()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const std::vector<std::string> lines = split_lines(read_file(dir + "/out/resultados.dat"));
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test: the line begins
  // with run 3.
  EXPECT_EQ(lines[0].rfind("3\t  ", 0), 0u) << lines[0];
  EXPECT_EQ(read_file(dir + "/out/run-003/resultados.dat"), lines[0] + "\n");
  EXPECT_TRUE(file_exists(dir + "/out/run-003/solucao.dat"));
  // A range of one still gets the end table, with run 3 and its seed 3000.
  EXPECT_TRUE(std::regex_search(r.output, std::regex("\n +3 +3000 +[0-9]"))) << r.output;
}

TEST(solve_runs, a_failing_run_keeps_the_lines_of_the_runs_before_it) {
  const std::string dir = scratch_dir("solve-runs-failure");
  run_in(dir, "mkdir -p out && touch out/run-003");  // the third run cannot make its folder
  // One job at a time makes the outcome certain: runs 1 and 2 are over before run 3 fails, and run
  // 4 has not begun.
  const command_result r =
      run_in(dir, solve("-q --time 0 --runs 1-4 --jobs 1 --out out " + cmt1()));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("\nruns:            1-4, 1 at a time\n"), std::string::npos) << r.output;
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "out/run-003: the output folder cannot be made: Not a directory\n"
            "cvrp-solve: run 3 failed\n");
  const std::vector<std::string> lines = split_lines(read_file(dir + "/out/resultados.dat"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("1\t  ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("2\t  ", 0), 0u);
  EXPECT_EQ(read_file(dir + "/out/run-002/resultados.dat"), lines[1] + "\n");
  EXPECT_FALSE(file_exists(dir + "/out/run-004"));  // made as a run starts: never
}

// A run folder of an earlier command beyond this one's runs is removed and
// said; one that holds a file no run writes is refused before anything is.
TEST(solve_runs, earlier_run_folders_are_removed_or_refused) {
  const std::string dir = scratch_dir("solve-runs-earlier");
  ASSERT_EQ(run_in(dir, solve("-q --time 0 --runs 1-4 --out out " + cmt1())).status, 0);
  ASSERT_EQ(run_in(dir, solve("-q --time 0 --runs 1-2 --out out " + cmt1())).status, 0);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "cvrp-solve: out/run-003: an earlier command's run folder, removed\n"
            "cvrp-solve: out/run-004: an earlier command's run folder, removed\n");
  EXPECT_FALSE(file_exists(dir + "/out/run-003"));
  // Two lines, not four or six: the second command replaces the results of the first instead of
  // adding to them.
  EXPECT_EQ(split_lines(read_file(dir + "/out/resultados.dat")).size(), 2u);
  // The foreign file is put inside the range of the next command, so the refusal is seen to cover
  // folders about to be reused, not just those beyond the range.
  write_file(dir + "/out/run-002/notes.txt", "mine\n");
  EXPECT_EQ(run_in(dir, solve("-q --time 0 --runs 1-2 --out out " + cmt1())).status, 1);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "out/run-002/notes.txt: not an earlier run's file: its run folder is left as it is "
            "(remove it, or choose another --out)\n");
  // The refused command has left the results of the one before it in place.
  EXPECT_EQ(split_lines(read_file(dir + "/out/resultados.dat")).size(), 2u);
  EXPECT_EQ(read_file(dir + "/out/run-002/notes.txt"), "mine\n");
}

TEST(solve_runs, quiet_runs_write_no_console_and_only_the_table_on_stdout) {
  const std::string dir = scratch_dir("solve-runs-quiet");
  const command_result r =
      run_in(dir, solve("--classic -q --time 0 --runs 2-3 --jobs 2 --out out " + cmt1()));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir + "/stderr.txt"), "");
  EXPECT_FALSE(file_exists(dir + "/out/run-002/console.txt"));
  EXPECT_TRUE(file_exists(dir + "/out/run-003/solucao.dat"));
  EXPECT_EQ(r.output.rfind("instance:        cmt1 (", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("\nruns:            2-3, 2 at a time\n"), std::string::npos) << r.output;
  EXPECT_NE(
      r.output.find("\n  run       seed  best objective        distance  trucks    seconds\n"),
      std::string::npos)
      << r.output;
}

// A result of a run, as the end table reads it.
solve_run_result made_result(float fomin, float distance, uint32_t seed, int32_t used,
                             double seconds, int32_t excess) {
  // first_feasible_seconds is not set here, and the end table counts such a run as having found no
  // feasible solution; a test that needs a time sets it afterwards.
  solve_run_result r;
  r.outcome.fomin = fomin;
  r.outcome.distance = distance;
  r.outcome.seed = seed;
  r.outcome.trucks_used = used;
  r.outcome.min_trucks = 2;
  r.outcome.routes = 2;
  r.outcome.seconds = seconds;
  r.excess = excess;
  r.length = distance;  // exact here: every figure is a multiple of 1/2
  return r;
}

TEST(solve_runs, statistics_take_the_earliest_of_equals_and_n_minus_1) {
  // 12.5, 10.5, 11.5: mean 34.5 / 3 = 11.5; squares 1 + 1 + 0 = 2, over
  // n - 1 = 2 gives 1.
  std::vector<solve_run_result> runs{made_result(12.5f, 0, 0, 0, 0, 0),
                                     made_result(10.5f, 0, 0, 0, 0, 0),
                                     made_result(11.5f, 0, 0, 0, 0, 0)};
  const objective_statistics st = statistics_of(runs);
  // best and worst are positions in the vector, not run numbers.
  EXPECT_EQ(st.best, 1u);
  EXPECT_EQ(st.worst, 0u);
  EXPECT_EQ(st.mean, 11.5);
  EXPECT_EQ(st.deviation, 1.0);
  runs.push_back(made_result(10.5f, 0, 0, 0, 0, 0));  // equal to the best: the earlier stays
  EXPECT_EQ(statistics_of(runs).best, 1u);
  // A single run would make the divisor n - 1 zero; its deviation is defined as 0 instead.
  EXPECT_EQ(statistics_of({runs[0]}).deviation, 0.0);
}

TEST(solve_runs, the_end_table_lists_the_runs_and_their_statistics) {
  solve_instance instance;
  instance.name = "tiny";
  instance.path = "tiny.vrp";
  instance.n = 4;
  instance.capacity = 10;
  instance.distance_rule = "EUC_2D rounded to the nearest integer";
  runs_request request;
  request.base.settings = settings_for(4, 10);
  request.base.settings.time_budget = 2.0f;
  // Both ends are included, and results are matched to runs by position: the second result below
  // is run 8.
  request.runs = {7, 9};
  // More jobs than the three runs, so the table must say "3 at a time".
  request.jobs = 8;
  // Run 8 has the shortest distance but an excess of 3 and an objective 3000 above its distance.
  // Best and worst go by the objective, so it comes last and run 9 is the best.
  const std::vector<solve_run_result> results{made_result(12.5f, 12.5f, 7000, 2, 0.25, 0),
                                              made_result(3010.5f, 10.5f, 8000, 1, 1.5, 3),
                                              made_result(11.5f, 11.5f, 9000, 2, 2.125, 0)};
  // Gaps to 10: best (11.5 - 10) / 10 = 15%, mean (3034.5 / 3 = 1011.5) gives
  // 10015%, worst 30005%.  Deviations from the mean -999, 1999, -1000: squares
  // 998001 + 3996001 + 1000000 = 5994002, over 2 = 2997001, whose root is
  // 1731.184854...
  const std::string expected =
      "instance:        tiny (tiny.vrp)\n"
      "customers:       4\n"
      "capacity:        10\n"
      "K:               2\n"
      "method:          hybrid\n"
      "runs:            7-9, 3 at a time\n"
      "time budget:     2 s, annealing until 0.0333333 s\n"
      "max cycles:      none\n"
      "max restarts:    none\n"
      "rounding:        EUC_2D rounded to the nearest integer\n"
      "\n"
      "  run       seed  best objective        distance  trucks    seconds\n"
      "    7       7000       12.500000       12.500000       2      0.250\n"
      "    8       8000     3010.500000       10.500000       1      1.500\n"
      "    9       9000       11.500000       11.500000       2      2.125\n"
      "\n"
      "best objective:  11.500000 (run 9)\n"
      "mean objective:  1011.500000\n"
      "worst objective: 3010.500000 (run 8)\n"
      "std deviation:   1731.184854 (n - 1 in the divisor)\n"
      "first feasible:  none\n"
      "feasible:        no: runs 8 above capacity\n"
      "gap:             best 15.00%, mean 10015.00%, worst 30005.00% to the best known 10\n";
  // A megabyte is a million bytes here: 12,345,678 bytes print as 12.3 MB.
  EXPECT_EQ(runs_summary(instance, request, results, 10.0, 12'345'678),
            expected + "peak memory:     12.3 MB, the whole process\n");
  EXPECT_EQ(runs_summary(instance, request, results, 10.0, std::nullopt),
            expected + "peak memory:     unknown\n");

  // Runs that found a feasible solution, one at once: their mean, and how
  // many did.
  std::vector<solve_run_result> found = results;
  // Run 8 stays without a time, so the mean is (0.25 + 0) / 2 = 0.125. The 0.0 given to run 9 is a
  // real time and must not be taken for "none".
  found[0].first_feasible_seconds = 0.25;
  found[2].first_feasible_seconds = 0.0;
  EXPECT_NE(runs_summary(instance, request, found, 10.0, 1)
                .find("\nfirst feasible:  0.125 s on average (2 of 3 runs found one)\n"),
            std::string::npos);
}

TEST(solve_runs, the_progress_line_counts_runs_and_shows_the_best_of_any) {
  runs_progress progress(3);
  const progress_text text = several_runs_text(progress);
  // Before any run has a value the line ends without a best.
  EXPECT_EQ(text(0.4), "    0.4 s  runs 0 of 3 done, 0 running");
  // started includes the runs already done, so the number running is 2 - 1 = 1.
  progress.started = 2;
  progress.done = 1;
  progress.runs[0].phase = search_phase::tabu;
  progress.runs[0].fomin = 612.25f;
  // Slots 0 and 2 are in a phase while slot 1 is not, so the phase tells which fomin may be read.
  // The best is the smaller of 612.25 and 598.50, and the 1.0 of slot 1 would show at once if it
  // were read.
  progress.runs[2].phase = search_phase::annealing;
  progress.runs[2].fomin = 598.5f;
  progress.runs[1].fomin = 1.0f;  // not started: not read
  EXPECT_EQ(text(12.0), "   12.0 s  runs 1 of 3 done, 1 running  best 598.50");
}

}  // namespace
