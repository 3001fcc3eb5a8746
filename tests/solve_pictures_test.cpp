// --svg PREFIX through the executable: both pictures well-formed for an
// instance with coordinates, one progress line per run, only the progress
// picture (and one line saying why) for the .dat pair, and no stale log of
// a method that did not run.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "svg_inspect.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// Without a deadline: these runs are compared with cvrp's, and a loaded
// machine (the sanitizer build) must not cut them short.
std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " --deadline none " + hybrid_unless_named(args);
}
std::string sample_n50() { return shell_quote(test_data_dir() + "/vrplib/sample-n50.vrp"); }

TEST(solve_pictures, a_vrp_run_draws_the_map_and_the_progress) {
  const std::string dir = scratch_dir("solve-svg-vrp");
  const command_result r =
      run_in(dir, solve("-q --time 0 --out out --svg out/pic " + sample_n50()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_EQ(read_file(dir + "/stderr.txt"), "");
  ASSERT_TRUE(well_formed(dir, "out/pic-routes.svg"));
  ASSERT_TRUE(well_formed(dir, "out/pic-progress.svg"));
  const std::string map = read_file(dir + "/out/pic-routes.svg");
  EXPECT_NE(map.find("sample-n50"), std::string::npos);
  EXPECT_NE(map.find("seed 6000"), std::string::npos);
  const std::string progress = read_file(dir + "/out/pic-progress.svg");
  EXPECT_EQ(count_of(progress, "class=\"annealing\""), 1);
  EXPECT_EQ(count_of(progress, "class=\"tabu\""), 1);
}

// ils logs its bests in fo_BT.out alone: its progress is one line, named
// after it, with no annealing in the legend.
TEST(solve_pictures, an_ils_run_draws_its_one_log) {
  const std::string dir = scratch_dir("solve-svg-ils");
  const command_result r =
      run_in(dir, solve("-q --method ils --time 1000 --max-iterations 50 --out out --svg out/pic " +
                        sample_n50()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  ASSERT_TRUE(well_formed(dir, "out/pic-progress.svg"));
  const std::string progress = read_file(dir + "/out/pic-progress.svg");
  EXPECT_EQ(count_of(progress, "class=\"annealing\""), 0);
  EXPECT_EQ(count_of(progress, "class=\"tabu\""), 1);
  EXPECT_NE(progress.find(">ils<"), std::string::npos);
  EXPECT_EQ(progress.find("simulated annealing"), std::string::npos);
}

TEST(solve_pictures, several_runs_draw_one_line_each_and_the_best_run_on_the_map) {
  const std::string dir = scratch_dir("solve-svg-runs");
  const command_result r =
      run_in(dir, solve("-q --time 0 --runs 1-3 --jobs 3 --out out --svg pic " + sample_n50()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  ASSERT_TRUE(well_formed(dir, "pic-routes.svg"));
  ASSERT_TRUE(well_formed(dir, "pic-progress.svg"));
  const std::string progress = read_file(dir + "/pic-progress.svg");
  EXPECT_EQ(count_of(progress, "class=\"tabu\""), 3);
  for (const char* label : {">run 1<", ">run 2<", ">run 3<"})
    EXPECT_NE(progress.find(label), std::string::npos) << label;
  // The best run of the end table is the one on the map.
  const size_t at = r.output.find("best objective:  ");
  ASSERT_NE(at, std::string::npos);
  const std::string best_run = r.output.substr(r.output.find("(run ", at) + 5, 1);
  EXPECT_NE(read_file(dir + "/pic-routes.svg").find("seed " + best_run + "000"), std::string::npos);
}

TEST(solve_pictures, a_dat_pair_has_no_coordinates_so_only_the_progress) {
  const std::string dir = scratch_dir("solve-svg-dat");
  const std::string cmt1 = shell_quote(test_data_dir() + "/cmt1");
  const command_result r = run_in(dir, solve("-q --time 0 --capacity 160 --svg pic " + cmt1));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "cvrp-solve: cmt1 has no coordinates: no route map, only pic-progress.svg\n");
  EXPECT_FALSE(file_exists(dir + "/pic-routes.svg"));
  EXPECT_TRUE(well_formed(dir, "pic-progress.svg"));
}

TEST(solve_pictures, the_tabu_search_alone_reads_no_old_annealing_log) {
  const std::string dir = scratch_dir("solve-svg-tabu");
  run_in(dir, "mkdir out && echo 'not a log line' > out/fo_SA.out");
  const command_result r =
      run_in(dir, solve("-q --time 0 --method tabu --out out --svg pic " + sample_n50()));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const std::string progress = read_file(dir + "/pic-progress.svg");
  EXPECT_EQ(count_of(progress, "class=\"annealing\""), 0);
  EXPECT_EQ(count_of(progress, "class=\"tabu\""), 1);
}

TEST(solve_pictures, a_picture_that_cannot_be_made_exits_1_after_the_solution_files) {
  const std::string dir = scratch_dir("solve-svg-fails");
  // A folder where the progress picture goes: it fails after the run, the
  // .sol file, the summary and the route map.
  run_in(dir, "mkdir -p out/pic-progress.svg");
  const command_result r =
      run_in(dir, solve("-q --time 0 --out out --sol out/best.sol --svg out/pic " + sample_n50()));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("best objective:"), std::string::npos);  // the summary came first
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "cvrp-solve: cannot write out/pic-progress.svg: Is a directory\n");
  EXPECT_TRUE(file_exists(dir + "/out/best.sol"));
  EXPECT_TRUE(well_formed(dir, "out/pic-routes.svg"));
}

}  // namespace
