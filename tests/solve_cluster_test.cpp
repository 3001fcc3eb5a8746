// The README's recipes for many runs on many machines, run here with a
// budget of 0: GNU parallel over a grid of instances x runs (and in its ssh
// form, the local machine standing for the hosts), the Slurm array script
// with its tasks run one after the other, and the one-liners that gather
// the results lines and their statistics.  Each must give the lines and the
// statistics of cvrp-solve --runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// As in README.md, with --time 0 and two runs for --time 60 and thirty;
// without a deadline, which on a loaded machine could end some runs early
// and not others.
const std::string grid =
    "'mkdir -p results/{1/.}/run-{2} && cvrp-solve -q --time 0 --deadline none --run {2} --out "
    "results/{1/.}/run-{2} {1} "
    "> results/{1/.}/run-{2}/summary.txt' ::: instances/*.vrp ::: $(seq -f %03g 1 2)";
const std::string parallel_recipe = "parallel -j \"$(nproc)\" " + grid;
const std::string ssh_recipe = "parallel -S 2/: --wd \"$PWD\" " + grid;  // ':' is the local machine
const std::string gather =
    "for d in results/*/; do cat \"$d\"run-*/resultados.dat | sort -n > \"$d\"resultados.dat; done";
const std::string statistics =
    "awk -v bks=558 '{x[NR] = $2; s += $2} END {m = s / NR; b = w = x[1]; for (i = 1; i <= NR; "
    "i++) "
    "{v += (x[i] - m) ^ 2; if (x[i] < b) b = x[i]; if (x[i] > w) w = x[i]} "
    "printf \"runs %d  best %f  mean %f  worst %f  sd %f\\n\", NR, b, m, w, (NR > 1 ? sqrt(v / (NR "
    "- 1)) : 0); "
    "if (bks) printf \"gap to %s: best %.2f%%  mean %.2f%%  worst %.2f%%\\n\", bks, (b - bks) / "
    "bks * 100, "
    "(m - bks) / bks * 100, (w - bks) / bks * 100}' results/sample-n50/resultados.dat";

// cvrp-solve found on the PATH, as the recipes call it.
std::string with_solver(const std::string& command) {
  const std::string folder = std::filesystem::path(CVRP_SOLVE_EXE).parent_path().string();
  return "PATH=" + shell_quote(folder) + ":\"$PATH\" " + command + " </dev/null";
}

std::string grid_dir(const std::string& name) {
  const std::string dir = scratch_dir(name);
  run_in(dir, "mkdir instances && cp " + shell_quote(test_data_dir() + "/vrplib/sample-n50.vrp") +
                  " " + shell_quote(test_data_dir() + "/vrplib/small_euc.vrp") + " instances/");
  return dir;
}

// Fields 1 and 2 of each results line: run and fomin, not the seconds.
std::string runs_and_fomins(const std::string& path) {
  std::string kept;
  for (const std::string& line : split_lines(read_file(path)))
    kept += line.substr(0, line.find('\t', line.find('\t') + 1)) + "\n";
  return kept;
}

// The number after `key` in `text`.
double number_after(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return -1;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST(solve_cluster, gnu_parallel_over_a_grid_gives_the_lines_and_statistics_of_runs) {
  const std::string dir = grid_dir("cluster-parallel");
  ASSERT_EQ(run_in(dir, with_solver(parallel_recipe)).status, 0) << read_file(dir + "/stderr.txt");
  ASSERT_EQ(run_in(dir, gather).status, 0);
  const command_result stats = run_in(dir, statistics);
  ASSERT_EQ(stats.status, 0);

  const command_result runs = run_in(
      dir, with_solver("cvrp-solve -q --time 0 --deadline none --runs 1-2 --bks 558 --out ref "
                       "instances/sample-n50.vrp"));
  ASSERT_EQ(runs.status, 0);
  EXPECT_EQ(runs_and_fomins(dir + "/results/sample-n50/resultados.dat"),
            runs_and_fomins(dir + "/ref/resultados.dat"));
  EXPECT_TRUE(file_exists(dir + "/results/small_euc/run-002/summary.txt"));
  // Best and worst are fomin values as the results file prints them, so they
  // agree to the digit; the mean and the deviation are formed from those
  // six-decimal texts here and from the single-precision values there, so
  // they agree to a unit of the sixth decimal.
  EXPECT_EQ(number_after(stats.output, " best "), number_after(runs.output, "best objective:  "));
  EXPECT_EQ(number_after(stats.output, " worst "), number_after(runs.output, "worst objective: "));
  EXPECT_NEAR(number_after(stats.output, " mean "), number_after(runs.output, "mean objective:  "),
              1e-6);
  EXPECT_NEAR(number_after(stats.output, " sd "), number_after(runs.output, "std deviation:   "),
              1e-6);
  EXPECT_EQ(number_after(stats.output, "gap to 558: best "),
            number_after(runs.output, "gap:             best "));
  EXPECT_EQ(stats.output.rfind("runs 2  best ", 0), 0u) << stats.output;
}

TEST(solve_cluster, the_ssh_form_and_the_slurm_array_give_the_same_results) {
  const std::string dir = grid_dir("cluster-ssh");
  ASSERT_EQ(run_in(dir, with_solver(ssh_recipe)).status, 0) << read_file(dir + "/stderr.txt");

  write_file(dir + "/instances.txt", "instances/sample-n50.vrp\ninstances/small_euc.vrp\n");
  const std::string array =
      "RUNS=2 OPTIONS='-q --time 0 --deadline none' RESULTS=slurm CVRP_SOLVE=" +
      shell_quote(CVRP_SOLVE_EXE) + " bash " + shell_quote(SLURM_RUNS_SCRIPT);
  for (int task = 0; task < 4; ++task)
    ASSERT_EQ(run_in(dir, "SLURM_ARRAY_TASK_ID=" + std::to_string(task) + " " + array).status, 0)
        << task << ": " << read_file(dir + "/stderr.txt");
  for (const char* run :
       {"/sample-n50/run-001", "/sample-n50/run-002", "/small_euc/run-001", "/small_euc/run-002"}) {
    SCOPED_TRACE(run);
    EXPECT_EQ(runs_and_fomins(dir + "/slurm" + run + "/resultados.dat"),
              runs_and_fomins(dir + "/results" + run + "/resultados.dat"));
    EXPECT_EQ(read_file(dir + "/slurm" + run + "/solucao.dat"),
              read_file(dir + "/results" + run + "/solucao.dat"));
  }
  EXPECT_EQ(run_in(dir, "SLURM_ARRAY_TASK_ID=4 " + array).status, 1);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "slurm_runs.sh: task 4 is beyond 2 instances x 2 runs\n");
}

}  // namespace
