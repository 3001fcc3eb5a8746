// Results are never lost or misreported: both executables under faults, run
// for real.  Writes that fail (/dev/full, a full tmpfs), a closed or full
// standard output, interrupts sent with kill, output paths that are devices,
// FIFOs, links or folders, and instances that no run can solve soundly.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

namespace fs = std::filesystem;

std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " " + hybrid_unless_named(args);
}
std::string e_n51() { return shell_quote(test_data_dir() + "/vrplib/E-n51-k5.vrp"); }
std::string small_euc() { return shell_quote(test_data_dir() + "/vrplib/small_euc.vrp"); }
std::string stderr_of(const std::string& dir) { return read_file(dir + "/stderr.txt"); }
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The report ends with its last rule: it was written whole.
bool whole_report(const std::string& path) {
  const std::string report = read_file(path);
  const std::string last_rule = std::string(96, '*') + "\n\n\n";
  return report.size() > last_rule.size() &&
         report.rfind('*' + std::string(95, '*')) != std::string::npos &&
         report.substr(report.size() - last_rule.size()) == last_rule && report[0] == '*';
}

// A process started in the background: `command` run by the shell in `dir`
// (exec'd, so the pid is the program's), its standard output in the file
// `output` there, held to the limits of every command a test runs.
struct background {
  started_command run;
  int pid;

  background(const std::string& dir, const std::string& command, const std::string& output)
      : run(dir, "exec " + command, dir + "/" + output), pid(run.pid()) {}
  // The exit status; 128 + the signal for a process that a signal ended.
  int wait() {
    const int status = run.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Waits up to 60 seconds for a file to exist.
  bool wait_for_file(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
      if (file_exists(path)) return true;
      run.check();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// ---- Writes that fail: the run ends with a message naming the file and
// the system's reason, exit status 1, and what was written before stays.

struct full_file_case {
  const char* label;
  const char* file;  // made a link to /dev/full
  bool logs_whole;   // fo_SA.out and fo_BT.out were written before it
};

class full_file : public ::testing::TestWithParam<full_file_case> {};

TEST_P(full_file, ends_cvrp_with_the_file_and_the_reason) {
  const full_file_case& c = GetParam();
  const std::string dir = scratch_dir(std::string("full-file-") + c.label);
  copy_reference_instance(dir);
  fs::create_symlink("/dev/full", dir + "/" + c.file);
  const command_result r = run_in(dir, std::string(REFERENCE_RUN_EXE) + " 3");
  EXPECT_EQ(r.status, 1);
  const std::string message = std::string("O arquivo ") + c.file + " nao pode ser gravado";
  ASSERT_GE(r.output.size(), message.size());
  EXPECT_EQ(r.output.substr(r.output.size() - message.size()), message);
  EXPECT_EQ(stderr_of(dir),
            std::string("cvrp: ") + c.file + ": cannot be written: No space left on device\n");
  if (c.logs_whole) {
    EXPECT_EQ(split_lines(read_file(dir + "/fo_SA.out")).size(), 151u);
    EXPECT_EQ(split_lines(read_file(dir + "/fo_BT.out")).size(), 21u);
  }
}

const full_file_case full_files[] = {
    {"annealing_log", "fo_SA.out", false},
    {"tabu_log", "fo_BT.out", false},
    {"report", "solucao.dat", true},
    {"results", "resultados.dat", true},
};
INSTANTIATE_TEST_SUITE_P(files, full_file, ::testing::ValuesIn(full_files),
                         [](const auto& info) { return std::string(info.param.label); });

// Standard output that fails (full, or a pipe closed by its reader) ends the
// run early as an interrupt does: the report and the results line are
// written, and the exit status is 1 with the reason on standard error.
TEST(standard_output, that_fails_ends_the_run_with_its_files_written) {
  struct console_case {
    const char* label;
    std::string command;
    const char* reason;
  };
  const console_case cases[] = {
      {"cvrp-full", "{ " + std::string(REFERENCE_RUN_EXE) + " 3 > /dev/full; }",
       "No space left on device"},
      {"cvrp-pipe",
       "{ (" + std::string(REFERENCE_RUN_EXE) +
           " 3; echo $? > status.txt) | head -c 1 > /dev/null; }",
       "Broken pipe"},
      {"solve-pipe",
       "{ (" + solve("--time 0 " + e_n51()) + "; echo $? > status.txt) | head -c 1 > /dev/null; }",
       "Broken pipe"},
  };
  for (const console_case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string dir = scratch_dir(std::string("console-") + c.label);
    copy_reference_instance(dir);
    const command_result r = run_in(dir, c.command);
    const int status =
        file_exists(dir + "/status.txt") ? std::stoi(read_file(dir + "/status.txt")) : r.status;
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(contains(stderr_of(dir), std::string("standard output: ") + c.reason))
        << stderr_of(dir);
    EXPECT_EQ(read_file(dir + "/resultados.dat").rfind("6\t  ", 0), 0u);
    EXPECT_TRUE(whole_report(dir + "/solucao.dat"));
  }
}

TEST(standard_output, a_quiet_summary_that_cannot_be_written_is_a_failure) {
  const std::string dir = scratch_dir("console-summary-full");
  const command_result r =
      run_in(dir, solve("-q --time 0 --sol best.sol " + small_euc() + " > /dev/full"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stderr_of(dir), "cvrp-solve: standard output: No space left on device\n");
  EXPECT_TRUE(file_exists(dir + "/best.sol"));
}

// Closed standard descriptors are opened on /dev/null: no output file takes
// descriptor 1, so the report holds the report and nothing else.
TEST(standard_descriptors, closed_ones_never_become_an_output_file) {
  const std::string dir = scratch_dir("closed-descriptors");
  copy_reference_instance(dir);
  const command_result r = run_in(dir, "{ " + std::string(REFERENCE_RUN_EXE) + " 3 >&- <&-; }");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(whole_report(dir + "/solucao.dat"));
  EXPECT_EQ(read_file(dir + "/resultados.dat").rfind("6\t  ", 0), 0u);
  const command_result s =
      run_in(dir, "{ " + solve("-q --time 0 --sol s.sol --out o " + small_euc()) + " >&- 2>&-; }");
  EXPECT_EQ(s.status, 0);
  EXPECT_TRUE(whole_report(dir + "/o/solucao.dat"));
  EXPECT_EQ(read_file(dir + "/s.sol").rfind("Route #1: ", 0), 0u);
}

// A small tmpfs filled up: the run ends on the first log line that does not
// fit, naming it with the reason.
TEST(full_disk, ends_cvrp_solve_on_the_file_that_does_not_fit) {
  const std::string dir = scratch_dir("full-disk");
  fs::create_directory(dir + "/out");
  if (::mount("tmpfs", (dir + "/out").c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  run_in(dir, "dd if=/dev/zero of=out/filler bs=4096 2>/dev/null; true");
  const command_result r = run_in(dir, solve("-q --time 0 --out out " + e_n51()));
  const std::string says = stderr_of(dir);
  ::umount((dir + "/out").c_str());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(says, "out/fo_SA.out: cannot be written: No space left on device") ||
              contains(says, "out/resultados.dat: cannot be written: No space left on device"))
      << says;
}

// ---- Interrupts.

struct interrupt_case {
  const char* label;
  int signal_number;
  const char* wait_for;  // the file whose existence shows the phase under way
};

class interrupted_cvrp : public ::testing::TestWithParam<interrupt_case> {};

TEST_P(interrupted_cvrp, reports_the_best_solution_so_far) {
  const interrupt_case& c = GetParam();
  const std::string dir = scratch_dir(std::string("interrupt-cvrp-") + c.label);
  copy_reference_instance(dir);
  write_file(dir + "/resultados.dat", "an old line\n");
  // (Not under faketime, whose process would take the signal in its place.)
  background run(dir, std::string(CVRP_EXE) + " 2> stderr.txt", "console.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/" + c.wait_for));
  ::kill(run.pid, c.signal_number);
  EXPECT_EQ(run.wait(), 128 + c.signal_number);
  EXPECT_TRUE(contains(stderr_of(dir), "cvrp: interrupted by SIG")) << stderr_of(dir);
  EXPECT_TRUE(whole_report(dir + "/solucao.dat"));
  // The results line and the report give the same best objective.
  const std::string line = read_file(dir + "/resultados.dat");
  ASSERT_EQ(line.rfind("6\t  ", 0), 0u) << line;
  const std::string fomin = line.substr(4, line.find('\t', 4) - 4);
  EXPECT_TRUE(
      contains(read_file(dir + "/console.txt"), "Valor da funcao objetivo = " + fomin + "\n"));
}

// The tabu search starts after the annealing's 5 seconds.
const interrupt_case interrupts[] = {
    {"int_in_annealing", SIGINT, "fo_SA.out"},
    {"hup_in_annealing", SIGHUP, "fo_SA.out"},
    {"term_in_tabu", SIGTERM, "fo_BT.out"},
};
INSTANTIATE_TEST_SUITE_P(signals, interrupted_cvrp, ::testing::ValuesIn(interrupts),
                         [](const auto& info) { return std::string(info.param.label); });

// A second signal ends the process at once, with its own status: the two
// are queued while the process is stopped, then handled one after the other.
TEST(interrupts, a_second_signal_ends_the_program_at_once) {
  const std::string dir = scratch_dir("interrupt-twice");
  copy_reference_instance(dir);
  background run(dir, std::string(CVRP_EXE) + " 2> stderr.txt", "console.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/fo_SA.out"));
  ::kill(run.pid, SIGSTOP);
  ::kill(run.pid, SIGINT);
  ::kill(run.pid, SIGTERM);
  ::kill(run.pid, SIGCONT);
  // The first one handled asks the run to end; the second ends the process
  // with its own number before anything more is written.
  const int status = run.wait();
  EXPECT_TRUE(status == 128 + SIGTERM || status == 128 + SIGINT) << status;
  EXPECT_EQ(read_file(dir + "/resultados.dat"), "");
  EXPECT_FALSE(contains(stderr_of(dir), "interrupted"));
}

TEST(interrupts, end_a_cvrp_solve_run_with_its_solution_summary_and_pictures) {
  const std::string dir = scratch_dir("interrupt-solve");
  background run(dir,
                 solve("-q --time 1000 --annealing-share 0.0001 --deadline none --out out "
                       "--sol best.sol --svg out/pic " +
                       e_n51() + " 2> stderr.txt"),
                 "summary.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/out/fo_BT.out"));
  ::kill(run.pid, SIGINT);
  EXPECT_EQ(run.wait(), 128 + SIGINT);
  const std::string summary = read_file(dir + "/summary.txt");
  EXPECT_TRUE(contains(summary, "\nended:           interrupted: the best solution so far\n"))
      << summary;
  EXPECT_TRUE(contains(stderr_of(dir), "cvrp-solve: interrupted by SIGINT")) << stderr_of(dir);
  EXPECT_EQ(read_file(dir + "/best.sol").rfind("Route #1: ", 0), 0u);
  EXPECT_TRUE(file_exists(dir + "/out/pic-routes.svg"));
  EXPECT_TRUE(file_exists(dir + "/out/pic-progress.svg"));
  EXPECT_TRUE(whole_report(dir + "/out/solucao.dat"));
}

// With --runs: the finished runs keep their lines, the running one ends
// early, the others never start.  Each run ends at its deadline of 1 s.
TEST(interrupts, with_many_runs_keep_the_finished_and_start_no_other) {
  const std::string dir = scratch_dir("interrupt-runs");
  background run(dir,
                 solve("-q --method tabu --time 1000 --deadline 1 --runs 1-5 --out out " + e_n51() +
                       " 2> stderr.txt"),
                 "summary.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/out/run-003/fo_BT.out"));
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(run.wait(), 128 + SIGTERM);
  const std::vector<std::string> lines = split_lines(read_file(dir + "/out/resultados.dat"));
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + "\t  ", 0), 0u);
  EXPECT_EQ(read_file(dir + "/out/run-004/resultados.dat"), "");
  const std::string summary = read_file(dir + "/summary.txt");
  EXPECT_TRUE(contains(summary, "\ndeadline:        runs 1, 2 ended at it, 1 s\n")) << summary;
  EXPECT_TRUE(contains(summary, "\nnot started:     runs 4-5 (interrupted)\n")) << summary;
}

// ---- The deadline of cvrp-solve.

TEST(deadline, ends_a_search_that_its_checkpoints_would_not_end) {
  const std::string dir = scratch_dir("deadline");
  const command_result r =
      run_in(dir, solve("-q --method tabu --time 1000 --deadline 0.2 " + e_n51()));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.output, "\nended:           at the deadline, 0.2 s\n")) << r.output;
  EXPECT_EQ(stderr_of(dir), "cvrp-solve: the deadline ended the search before its budget\n");
  const double seconds = std::stod(r.output.substr(r.output.find("\nseconds:") + 17));
  EXPECT_GE(seconds, 0.2);
  // The annealing is held to it between its temperature levels as well.
  const command_result a =
      run_in(dir, solve("-q --method annealing --time 1000 --deadline 0.2 " + e_n51()));
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(contains(a.output, "\nended:           at the deadline, 0.2 s\n")) << a.output;
}

// A deadline of 0 is one: each search ends before its first move, and the
// count budgets that would end it otherwise are never reached.
TEST(deadline, of_0_ends_each_search_before_its_first_step) {
  const std::string dir = scratch_dir("deadline-0");
  const struct {
    const char* method;
    const char* work;  // the summary's line of the work done
  } cases[] = {
      {"tabu --max-restarts 1", "\niterations:      0 in 0 restarts\n"},
      {"annealing --max-cycles 1", "\nmoves:           0 in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const command_result r = run_in(
        dir,
        solve(std::string("-q --time 1000 --deadline 0 --method ") + c.method + " " + small_euc()));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.output, "\nended:           at the deadline, 0 s\n")) << r.output;
    EXPECT_TRUE(contains(r.output, c.work)) << r.output;
  }
}

// ---- Output paths.

TEST(output_paths, devices_fifos_and_links_are_written_where_they_point) {
  const std::string dir = scratch_dir("output-paths");
  write_file(dir + "/target.sol", "old\n");
  fs::create_symlink("target.sol", dir + "/link.sol");
  fs::create_symlink("new.sol", dir + "/dangling.sol");
  ASSERT_EQ(::mkfifo((dir + "/fifo.sol").c_str(), 0644), 0);
  const std::string args = "-q --time 0 --out o " + small_euc();
  for (const char* sol : {"/dev/null", "link.sol", "dangling.sol"}) {
    SCOPED_TRACE(sol);
    EXPECT_EQ(run_in(dir, solve(std::string("--sol ") + sol + " " + args)).status, 0)
        << stderr_of(dir);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir + "/link.sol"));
  EXPECT_EQ(read_file(dir + "/target.sol").rfind("Route #1: ", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.sol"));
  EXPECT_EQ(read_file(dir + "/new.sol").rfind("Route #1: ", 0), 0u);
  const command_result f = run_in(
      dir, "{ cat fifo.sol > from-fifo.txt & " + solve("--sol fifo.sol " + args) + "; wait; }");
  EXPECT_EQ(f.status, 0);
  EXPECT_TRUE(fs::is_fifo(dir + "/fifo.sol"));
  EXPECT_EQ(read_file(dir + "/from-fifo.txt").rfind("Route #1: ", 0), 0u);
  EXPECT_EQ(run_in(dir, solve("--sol /dev/full " + args)).status, 1);
  EXPECT_EQ(stderr_of(dir), "cannot write /dev/full: No space left on device\n");
}

// Refused before any output file is touched: the earlier results stay.
TEST(output_paths, a_folder_for_the_solution_is_refused_before_the_run) {
  const std::string dir = scratch_dir("output-paths-folder");
  fs::create_directories(dir + "/best.sol");
  write_file(dir + "/resultados.dat", "an old line\n");
  const command_result r = run_in(dir, solve("-q --time 0 --sol best.sol " + small_euc()));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stderr_of(dir), "best.sol: cannot be written: it is a folder\n");
  EXPECT_EQ(read_file(dir + "/resultados.dat"), "an old line\n");
}

TEST(output_paths, a_read_only_folder_is_refused_with_its_reason) {
  const std::string dir = scratch_dir("output-paths-read-only");
  fs::create_directory(dir + "/ro");
  if (::mount("tmpfs", (dir + "/ro").c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const command_result r = run_in(dir, solve("-q --time 0 --out ro " + small_euc()));
  ::umount((dir + "/ro").c_str());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(stderr_of(dir), "ro: the output folder cannot be written: Read-only file system\n");
}

// The log of a method that does not run is removed, so that the folder
// holds one run's files only.
TEST(output_paths, a_method_that_does_not_run_leaves_no_earlier_log) {
  const std::string dir = scratch_dir("output-paths-method");
  fs::create_directory(dir + "/o");
  for (const char* method : {"tabu", "annealing"}) {
    SCOPED_TRACE(method);
    write_file(dir + "/o/fo_SA.out", "0.00\t  1.00\t      0\n");
    write_file(dir + "/o/fo_BT.out", "0.00\t  1.00\t      0\n");
    ASSERT_EQ(run_in(dir, solve(std::string("-q --time 0 --out o --method ") + method + " " +
                                small_euc()))
                  .status,
              0);
    const bool tabu = std::string(method) == "tabu";
    EXPECT_EQ(file_exists(dir + "/o/fo_SA.out"), !tabu);
    EXPECT_EQ(file_exists(dir + "/o/fo_BT.out"), tabu);
  }
}

// ---- Instances that no run can solve soundly, and infeasible answers.

std::string five_customers(int capacity, const std::string& reach, int last_demand) {
  return "NAME : five\nTYPE : CVRP\nDIMENSION : 6\nEDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : " +
         std::to_string(capacity) + "\nNODE_COORD_SECTION\n1 0 0\n2 " + reach + " 0\n3 0 " + reach +
         "\n4 -" + reach + " 0\n5 0 -" + reach + "\n6 " + reach + " " + reach +
         "\nDEMAND_SECTION\n1 0\n2 8\n3 8\n4 8\n5 8\n6 " + std::to_string(last_demand) +
         "\nDEPOT_SECTION\n1\n-1\n";
}

TEST(instances, that_cannot_be_solved_soundly_are_refused_before_any_output) {
  struct refused_case {
    const char* label;
    std::string text;
    std::string says;
  };
  const refused_case cases[] = {
      {"over_capacity", five_customers(10, "10", 11),
       "five.vrp: customer 5 (node 6 of the file) demands 11, more than the capacity 10: no "
       "solution "
       "could be feasible\n"},
      {"beyond_single_precision", five_customers(10, "1e38", 8),
       "five.vrp: a solution could cost up to 1.63651e+39, beyond single precision (3.4e38): its "
       "sums "
       "would be infinite\n"},
      {"no_demand",
       five_customers(10, "10", 0)
           .replace(five_customers(10, "10", 0).find("2 8\n3 8\n4 8\n5 8"), 15,
                    "2 0\n3 0\n4 0\n5 0"),
       "five.vrp: the demands total 0: a positive total is needed for any truck to run\n"},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string dir = scratch_dir(std::string("refused-") + c.label);
    write_file(dir + "/five.vrp", c.text);
    write_file(dir + "/resultados.dat", "an old line\n");
    const command_result r = run_in(dir, solve("--classic -q --time 0 --sol five.sol five.vrp"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stderr_of(dir), c.says);
    EXPECT_EQ(read_file(dir + "/resultados.dat"), "an old line\n");
    EXPECT_FALSE(file_exists(dir + "/five.sol"));
  }
}

// Five demands of 8 with capacity 10 need 4 trucks by their total, but no
// 4 routes can carry them: exit status 3, the overload and the remedy, and
// no .sol unless asked for.
TEST(instances, an_infeasible_best_solution_is_no_solution) {
  const std::string dir = scratch_dir("infeasible");
  write_file(dir + "/five.vrp", five_customers(10, "10", 8));
  write_file(dir + "/five.sol", "an earlier run's\n");
  const command_result r = run_in(dir, solve("--classic -q --time 0 --sol five.sol five.vrp"));
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(contains(r.output, "\nfeasible:        no: 6 units above capacity\n")) << r.output;
  EXPECT_EQ(stderr_of(dir),
            "cvrp-solve: five.sol: an earlier run's file, removed\n"
            "cvrp-solve: the best solution is infeasible: 6 units above capacity in 4 routes, no "
            "five.sol written (--sol-infeasible writes it); more routes may help: --vehicles 5\n");
  EXPECT_FALSE(file_exists(dir + "/five.sol"));
  EXPECT_EQ(
      run_in(dir, solve("--classic -q --time 0 --sol five.sol --sol-infeasible five.vrp")).status,
      3);
  EXPECT_EQ(read_file(dir + "/five.sol").rfind("Route #1: ", 0), 0u);
  EXPECT_EQ(run_in(dir, solve("-q --time 0 --sol five.sol --vehicles 5 five.vrp")).status, 0);
  // A failure outranks it: console lines that cannot be written are status 1.
  EXPECT_EQ(run_in(dir, solve("--classic --time 0 five.vrp > /dev/full")).status, 1);
  EXPECT_TRUE(contains(stderr_of(dir),
                       "cvrp-solve: standard output: No space left on device: its files are "
                       "written, its lines are not whole\n"))
      << stderr_of(dir);
  EXPECT_TRUE(contains(stderr_of(dir), "cvrp-solve: the best solution is infeasible: "))
      << stderr_of(dir);
}

// The built-in program keeps its rules: a customer above the capacity is a
// warning, and the demand messages name their file on standard error.
TEST(instances, cvrp_warns_of_a_customer_above_the_capacity_and_names_the_demand_file) {
  const std::string dir = scratch_dir("cvrp-demands");
  copy_reference_instance(dir);
  std::string demands = read_file(dir + "/demanda.dat");
  write_file(dir + "/demanda.dat", demands + "2, 200\n");
  const command_result r = run_in(dir, std::string(REFERENCE_RUN_EXE) + " 1");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(stderr_of(dir),
                       "cvrp: warning: demanda.dat: customer 2 demands 200, more than the "
                       "capacity 160: no solution is feasible\n"))
      << stderr_of(dir);
  write_file(dir + "/demanda.dat", "1, 0\n");
  EXPECT_EQ(run_in(dir, std::string(REFERENCE_RUN_EXE) + " 1").status, 1);
  EXPECT_EQ(stderr_of(dir), "cvrp: demanda.dat: the demands total 0; a positive total is needed\n");
}

// ---- --time and --deadline take decimal numbers only.

TEST(time_option, takes_decimal_numbers_and_says_out_of_range) {
  const std::string dir = scratch_dir("time-option");
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--time 0x10", "cvrp-solve: --time: '0x10' is not a decimal number\n"},
      {"--time 1e300", "cvrp-solve: --time: '1e300' is out of range: 0..2e+06\n"},
      {"--time inf", "cvrp-solve: --time: 'inf' is not a decimal number\n"},
      {"--time 1e", "cvrp-solve: --time: '1e' is not a decimal number\n"},
      {"--deadline -1", "cvrp-solve: --deadline: '-1' is out of range: 0..2e+06\n"},
      {"--deadline soon", "cvrp-solve: --deadline: 'soon' is not a decimal number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run_in(dir, solve(std::string("-q ") + c.args + " " + small_euc())).status, 2);
    EXPECT_EQ(stderr_of(dir).substr(0, stderr_of(dir).find('\n') + 1), c.says);
  }
  EXPECT_EQ(run_in(dir, solve("-q --time 1.5e-1 --deadline none --max-cycles 1 --max-restarts 1 " +
                              small_euc()))
                .status,
            0);
}

}  // namespace
