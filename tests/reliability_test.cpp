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

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

namespace fs = std::filesystem;

// A run whose standard error is compared whole, or whose solution is
// compared with another's, takes --deadline none: on a loaded machine the
// deadline would end it early and say so.
std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " " + hybrid_unless_named(args);
}
std::string sample_n50() { return shell_quote(test_data_dir() + "/vrplib/sample-n50.vrp"); }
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
  // Waits up to 60 seconds for a file to hold something.
  bool wait_for_text(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
      if (file_exists(path) && !read_file(path).empty()) return true;
      run.check();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// What a FIFO's writers wrote, once they have closed it (a reader opened
// without blocking).
std::string drained(int fifo) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fifo, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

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
       "{ (" + solve("--time 0 " + sample_n50()) +
           "; echo $? > status.txt) | head -c 1 > /dev/null; }",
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
  const command_result r = run_in(
      dir, solve("-q --time 0 --deadline none --sol best.sol " + small_euc() + " > /dev/full"));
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
  const command_result r = run_in(dir, solve("-q --time 0 --out out " + sample_n50()));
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

// A different second signal ends the process at once, with its own status
// (the same one within a second is the same request: the timeout cases
// below): the two are queued while the process is stopped, then handled
// one after the other.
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

// The same signal again within the window of the first is the same
// request, however late in it: the run still writes everything.  The
// program's clock runs a hundred times slower (libfaketime, preloaded
// without its wrapper, whose process would take the signals), so the
// repeat, sent 300 ms after the first was taken, comes 3 ms after it by
// that clock: past a window shrunk to a millisecond, and within a second
// however slow the machine.  The run waits at its --sol, a FIFO, from
// after its results line until the test reads it.
TEST(interrupts, the_same_signal_again_within_its_window_is_the_same_request) {
#ifndef FAKETIME_LIBRARY
  GTEST_SKIP() << "libfaketime was not found when the tests were configured";
#else
  const std::string dir = scratch_dir("interrupt-repeat");
  ASSERT_EQ(::mkfifo((dir + "/best.sol").c_str(), 0644), 0);
  background run(
      dir,
      "env LD_PRELOAD=" FAKETIME_LIBRARY " FAKETIME='+0 x0.01' " +
          solve("-q --method tabu --time 1000 --deadline none --sol best.sol --out out " +
                sample_n50() + " 2> stderr.txt"),
      "summary.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/out/fo_BT.out"));
  ::kill(run.pid, SIGINT);
  ASSERT_TRUE(run.wait_for_text(dir + "/out/resultados.dat"));  // the search ended on it
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(run.pid, SIGINT);
  const int fifo = ::open((dir + "/best.sol").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  const int status = run.wait();
  const std::string sol = drained(fifo);
  ::close(fifo);
  EXPECT_EQ(status, 128 + SIGINT);
  EXPECT_EQ(sol.rfind("Route #1: ", 0), 0u) << sol;
  EXPECT_TRUE(contains(stderr_of(dir),
                       "cvrp-solve: interrupted by SIGINT: the best solution so far is written\n"))
      << stderr_of(dir);
  EXPECT_TRUE(contains(read_file(dir + "/summary.txt"), "\nended:           interrupted"))
      << read_file(dir + "/summary.txt");
#endif
}

TEST(interrupts, end_a_cvrp_solve_run_with_its_solution_summary_and_pictures) {
  const std::string dir = scratch_dir("interrupt-solve");
  background run(dir,
                 solve("-q --time 1000 --annealing-share 0.0001 --deadline none --out out "
                       "--sol best.sol --svg out/pic " +
                       sample_n50() + " 2> stderr.txt"),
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
                 solve("-q --method tabu --time 1000 --deadline 1 --runs 1-5 --out out " +
                       sample_n50() + " 2> stderr.txt"),
                 "summary.txt");
  ASSERT_TRUE(run.wait_for_file(dir + "/out/run-003/fo_BT.out"));
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(run.wait(), 128 + SIGTERM);
  const std::vector<std::string> lines = split_lines(read_file(dir + "/out/resultados.dat"));
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + "\t  ", 0), 0u);
  EXPECT_FALSE(file_exists(dir + "/out/run-004"));  // made as a run starts
  const std::string summary = read_file(dir + "/summary.txt");
  EXPECT_TRUE(contains(summary, "\ndeadline:        runs 1, 2 ended at it, 1 s\n")) << summary;
  EXPECT_TRUE(contains(summary, "\nnot started:     runs 4-5 (interrupted)\n")) << summary;
}

// ---- The deadline of cvrp-solve.

TEST(deadline, ends_a_search_that_its_checkpoints_would_not_end) {
  const std::string dir = scratch_dir("deadline");
  const command_result r =
      run_in(dir, solve("-q --method tabu --time 1000 --deadline 0.2 " + sample_n50()));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.output, "\nended:           at the deadline, 0.2 s\n")) << r.output;
  EXPECT_EQ(stderr_of(dir), "cvrp-solve: the deadline ended the search before its budget\n");
  const double seconds = std::stod(r.output.substr(r.output.find("\nseconds:") + 17));
  EXPECT_GE(seconds, 0.2);
  // The annealing is held to it between its temperature levels as well.
  const command_result a =
      run_in(dir, solve("-q --method annealing --time 1000 --deadline 0.2 " + sample_n50()));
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
  const std::string args = "-q --time 0 --deadline none --out o " + small_euc();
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

// The lock of the output folder is exclusive: a second command in a folder
// that a run is writing in is refused, and the run's files are its own.
TEST(output_paths, a_folder_that_a_run_writes_in_refuses_a_second_command) {
  const std::string dir = scratch_dir("output-paths-in-use");
  background first(dir,
                   solve("-q --method tabu --time 1000 --deadline none --out o " + sample_n50() +
                         " 2> first.txt"),
                   "summary.txt");
  ASSERT_TRUE(first.wait_for_file(dir + "/o/fo_BT.out"));
  const command_result second = run_in(dir, solve("-q --time 0 --out o " + sample_n50()));
  ::kill(first.pid, SIGINT);
  EXPECT_EQ(first.wait(), 128 + SIGINT);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(stderr_of(dir),
            "o/.cvrp-solve.lock: another cvrp-solve is writing in this folder; wait for it to "
            "end, or choose another --out\n");
  const std::vector<std::string> lines = split_lines(read_file(dir + "/o/resultados.dat"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("6\t  ", 0), 0u) << lines[0];
  EXPECT_TRUE(whole_report(dir + "/o/solucao.dat"));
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
  const command_result r =
      run_in(dir, solve("--classic -q --time 0 --deadline none --sol five.sol five.vrp"));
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

// ---- Hostile but fair use: the table of cases.  Each row sets up its
// folder, runs a shell command there (the real executables) and checks
// what stays.  Runs that are cut short keep what they found; names, paths
// and side files from the user's files are taken safely.

struct hostile_case {
  const char* label;
  std::function<void(const std::string& dir)> setup;
  std::string command;  // run by the shell in the case's folder; stderr to stderr.txt
  std::function<void(const std::string& dir, const command_result& r)> check;
  // The process runs out of descriptors.  Not in the sanitizer build:
  // UndefinedBehaviorSanitizer's vptr check probes memory through a pipe,
  // which then cannot be made, and it ends the process reporting "invalid
  // vptr" for a sound object.
  bool descriptors_run_out = false;
};

void PrintTo(const hostile_case& c, std::ostream* out) { *out << c.label; }

class hostile : public ::testing::TestWithParam<hostile_case> {};

TEST_P(hostile, keeps_what_the_run_found) {
  const hostile_case& c = GetParam();
#ifdef CVRP_SANITIZED
  if (c.descriptors_run_out) GTEST_SKIP() << "the sanitizer's own probes need descriptors";
#endif
  const std::string dir = scratch_dir(std::string("hostile-") + c.label);
  if (c.setup) c.setup(dir);
  const command_result r = run_in(dir, c.command);
  c.check(dir, r);
  // The sanitizer build: no leak, no invalid access, no undefined behaviour.
  EXPECT_FALSE(contains(stderr_of(dir), "Sanitizer")) << stderr_of(dir);
  EXPECT_FALSE(contains(stderr_of(dir), "runtime error:")) << stderr_of(dir);
}

// `tries` copies of `command` at once under `timeout -s SIGNAL`, each in
// its folder t<i> (made with the reference pair).  Once every copy's run
// is under way (its file `started` is there), each timeout is made to
// expire at once with SIGALRM, its own timer's signal: its two signals (to
// the process, then to its group) come within microseconds, and never
// before a run has started, however slow the machine.  Many at a time, so
// the machine is loaded too.
std::string timeout_tries(int tries, const std::string& signal, const std::string& command,
                          const std::string& started) {
  const std::string each = "for i in $(seq " + std::to_string(tries) + "); do ";
  return each + "mkdir t$i && cp distancia.dat demanda.dat t$i && (cd t$i && { timeout -s " +
         signal + " 1000 " + command +
         " > out.txt 2> err.txt & echo $! > timeout.pid; wait $!; echo $? > status.txt; }) & "
         "done; " +
         each + "while [ ! -s t$i/timeout.pid ] || [ ! -e t$i/" + started +
         " ]; do sleep 0.01; done; done; " + each +
         "kill -ALRM \"$(cat t$i/timeout.pid)\"; done; wait";
}

constexpr int timeout_count = 30;

void check_cvrp_tries(const std::string& dir, const char* signal) {
  int lost = 0;
  for (int i = 1; i <= timeout_count; ++i) {
    const std::string t = dir + "/t" + std::to_string(i);
    const bool whole =
        read_file(t + "/status.txt") == "124\n" &&
        read_file(t + "/resultados.dat").rfind("6\t  ", 0) == 0 &&
        whole_report(t + "/solucao.dat") &&
        contains(read_file(t + "/err.txt"), std::string("cvrp: interrupted by ") + signal);
    if (!whole) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << timeout_count;
}

void check_solve_tries(const std::string& dir, const char* signal) {
  int lost = 0;
  for (int i = 1; i <= timeout_count; ++i) {
    const std::string t = dir + "/t" + std::to_string(i);
    const std::string summary = read_file(t + "/out.txt");
    const bool whole =
        read_file(t + "/status.txt") == "124\n" &&
        read_file(t + "/o/resultados.dat").rfind("6\t  ", 0) == 0 &&
        whole_report(t + "/o/solucao.dat") && read_file(t + "/x.sol").rfind("Route #1: ", 0) == 0 &&
        contains(summary, "\nseconds:") &&
        contains(read_file(t + "/err.txt"), std::string("cvrp-solve: interrupted by ") + signal);
    if (!whole) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << timeout_count;
}

std::string solve_under_timeout(const char* signal) {
  return timeout_tries(timeout_count, signal,
                       solve("-q --time 1000 --deadline none --sol x.sol --out o " + sample_n50()),
                       "o/fo_SA.out");
}

std::string cvrp_under_timeout(const char* signal) {
  return timeout_tries(timeout_count, signal, CVRP_EXE, "fo_SA.out");
}

// `command` under a file-size limit of 512 bytes, its standard output
// through a pipe (no file) and its exit status in status.txt.
std::string limited_to_512_bytes(const std::string& command) {
  return "{ { (ulimit -f 1 && exec " + command + "); echo $? > status.txt; } | cat; }";
}

// A 4-customer explicit matrix, its diagonal `diagonal`.
std::string matrix_instance(const std::string& diagonal) {
  const std::string d = diagonal;
  return "NAME : m\nTYPE : ACVRP\nDIMENSION : 5\nCAPACITY : 10\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n" +
         d + " 10 12 14 16\n10 " + d + " 5 9 13\n12 5 " + d + " 6 9\n14 9 6 " + d +
         " 5\n16 13 9 5 " + d +
         "\nDEMAND_SECTION\n1 0\n2 4\n3 4\n4 4\n5 4\nDEPOT_SECTION\n1\n-1\nEOF\n";
}

void copy_instance(const std::string& dir) { copy_reference_instance(dir); }

const hostile_case hostile_cases[] = {
    // timeout signals twice: the same request, not "end at once".
    {"timeout_term_cvrp", copy_instance, cvrp_under_timeout("TERM"),
     [](const std::string& dir, const command_result&) { check_cvrp_tries(dir, "SIGTERM"); }},
    {"timeout_int_cvrp", copy_instance, cvrp_under_timeout("INT"),
     [](const std::string& dir, const command_result&) { check_cvrp_tries(dir, "SIGINT"); }},
    {"timeout_term_solve", copy_instance, solve_under_timeout("TERM"),
     [](const std::string& dir, const command_result&) { check_solve_tries(dir, "SIGTERM"); }},
    {"timeout_int_solve", copy_instance, solve_under_timeout("INT"),
     [](const std::string& dir, const command_result&) { check_solve_tries(dir, "SIGINT"); }},
    // A file-size limit of 512 bytes: the logs pass it at once.  An EFBIG
    // write error, named; cvrp-solve still writes the results line, the
    // .sol and the summary.
    {"file_size_limit_cvrp", copy_instance,
     limited_to_512_bytes(std::string(REFERENCE_RUN_EXE) + " 3"),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(read_file(dir + "/status.txt"), "1\n");
       EXPECT_TRUE(contains(r.output, "O arquivo fo_SA.out nao pode ser gravado")) << r.output;
       EXPECT_EQ(stderr_of(dir), "cvrp: fo_SA.out: cannot be written: File too large\n");
     }},
    {"file_size_limit_solve", nullptr,
     limited_to_512_bytes(solve("-q --time 0 --deadline none --sol x.sol --out o " + sample_n50())),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(read_file(dir + "/status.txt"), "1\n");
       EXPECT_EQ(stderr_of(dir), "o/fo_SA.out: cannot be written: File too large\n");
       EXPECT_EQ(read_file(dir + "/o/resultados.dat").rfind("6\t  ", 0), 0u);
       EXPECT_EQ(read_file(dir + "/x.sol").rfind("Route #1: ", 0), 0u);
       EXPECT_TRUE(contains(r.output, "\nbest objective:  ")) << r.output;
     }},
    // Too few descriptors for four runs: each failure names its file and
    // the reason, and what the runs found is kept.
    {"open_files_limit", nullptr,
     // Three descriptors beyond those the shell holds: the instance's, the
     // lock's, and one for the runs' files.
     "(ulimit -n $(( $(ls /proc/$$/fd | wc -l) + 2 )) && exec " +
         solve("--time 0 --runs 1-4 --jobs 4 --out o " + sample_n50()) + ")",
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 1);
       // Which open fails first depends on the threads: a path of the
       // output folder, named with the reason.
       const std::string says = stderr_of(dir);
       EXPECT_TRUE(contains(says, "\no/") && contains(says, ": Too many open files\n")) << says;
     },
     true},
    // The output folder removed while the run writes in it: named with the
    // reason; the .sol (its folder is there) and the summary are written.
    // The deadline leaves a loaded sanitizer build the time to remove it;
    // the removal is tried again while the run puts a new log in the folder.
    {"out_removed_mid_run", nullptr,
     "{ " + solve("-q --method tabu --time 1000 --deadline 3 --sol x.sol --out o " + sample_n50()) +
         " > summary.txt & while [ ! -s o/fo_BT.out ]; do sleep 0.01; done; "
         "while [ -e o ]; do rm -rf o 2> /dev/null; done; wait $!; "
         "echo $? > status.txt; }",
     [](const std::string& dir, const command_result&) {
       EXPECT_EQ(read_file(dir + "/status.txt"), "1\n");
       EXPECT_EQ(stderr_of(dir).rfind("o/", 0), 0u) << stderr_of(dir);
       EXPECT_TRUE(contains(stderr_of(dir), ": cannot be opened: No such file or directory\n"))
           << stderr_of(dir);
       EXPECT_EQ(read_file(dir + "/x.sol").rfind("Route #1: ", 0), 0u);
       EXPECT_TRUE(contains(read_file(dir + "/summary.txt"), "\nbest objective:  "));
     }},
    // ".." and "." among the instances: their folders are named after the
    // folders they are, inside --out; nothing is written beside them.
    {"dot_dot_instance",
     [](const std::string& dir) {
       copy_reference_instance(dir);
       fs::create_directory(dir + "/w");
       copy_reference_instance(dir + "/w");
       write_file(dir + "/solucao.dat", "mine\n");
       write_file(dir + "/w/.hidden.vrp", read_file(test_data_dir() + "/vrplib/small_euc.vrp"));
     },
     "(cd w && exec " + solve("-q --time 0 --capacity 160 --runs 1-1 --out o .. . .hidden.vrp") +
         ")",
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 0) << stderr_of(dir);
       const std::string parent = fs::path(dir).filename().string();
       for (const std::string& folder : {parent, std::string("w"), std::string("_hidden")})
         EXPECT_EQ(read_file(dir + "/w/o/" + folder + "/best.sol").rfind("Route #1: ", 0), 0u)
             << folder;
       EXPECT_EQ(read_file(dir + "/solucao.dat"), "mine\n");
       EXPECT_FALSE(file_exists(dir + "/resultados.dat"));
       EXPECT_FALSE(file_exists(dir + "/best.sol"));
       EXPECT_FALSE(file_exists(dir + "/run-001"));
       EXPECT_FALSE(file_exists(dir + "/w/best.sol"));
     }},
    // The diagonal is no leg: 9999 on it gives the run of 0 on it, and is
    // said on standard error.
    {"nonzero_diagonal",
     [](const std::string& dir) {
       write_file(dir + "/zero.vrp", matrix_instance("0"));
       write_file(dir + "/high.vrp", matrix_instance("9999"));
     },
     solve("-q --time 0 --deadline none --sol zero.sol zero.vrp > /dev/null 2> zero.txt && ") +
         solve("-q --time 0 --deadline none --sol high.sol high.vrp > /dev/null"),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 0);
       EXPECT_EQ(read_file(dir + "/zero.txt"), "");
       EXPECT_TRUE(contains(stderr_of(dir),
                            "high.vrp:7: warning: EDGE_WEIGHT_SECTION: 5 nonzero distances of a "
                            "node to itself (node 1: 9999) taken as 0"))
           << stderr_of(dir);
       EXPECT_EQ(read_file(dir + "/high.sol"), read_file(dir + "/zero.sol"));
     }},
    // --bks auto's .sol beside the instance: a Cost of 30,000 digits, a
    // Cost after 100,000 blanks, CR line ends, /dev/zero.
    {"long_cost_lines",
     [](const std::string& dir) {
       const std::string instance = read_file(test_data_dir() + "/vrplib/small_euc.vrp");
       for (const char* name : {"digits", "blanks", "cr", "zero"})
         write_file(dir + "/" + name + ".vrp", instance);
       write_file(dir + "/digits.sol", "Route #1: 1\nCost " + std::string(30000, '7') + "\n");
       write_file(dir + "/blanks.sol", "Route #1: 1\n" + std::string(100000, ' ') + "Cost 438\n");
       write_file(dir + "/cr.sol", "Route #1: 1\rCost 440\r");
       fs::create_symlink("/dev/zero", dir + "/zero.sol");
     },
     "for f in digits blanks cr zero; do " +
         solve("-q --time 0 --deadline none --bks auto $f.vrp") +
         " > /dev/null || echo failed $f >&2; done",
     [](const std::string& dir, const command_result&) {
       EXPECT_EQ(stderr_of(dir),
                 "cvrp-solve: best known: none (no .sol file with a Cost line, no value in the "
                 "COMMENT)\n"
                 "cvrp-solve: best known 438 from blanks.sol\n"
                 "cvrp-solve: best known 440 from cr.sol\n"
                 "cvrp-solve: best known: none (no .sol file with a Cost line, no value in the "
                 "COMMENT)\n");
     }},
    // A NAME of 2,000 bytes with terminal controls: escaped on both
    // standard streams, the table's lines whole.
    {"long_name_with_controls",
     [](const std::string& dir) {
       const std::string instance = read_file(test_data_dir() + "/vrplib/small_euc.vrp");
       const std::string name = std::string(2000, 'N') + "\x1b]0;pwned\x07\x1b[2J";
       write_file(dir + "/a.vrp",
                  "NAME : " + name + "\n" + instance.substr(instance.find('\n') + 1));
       write_file(dir + "/b.vrp", instance);
     },
     solve("-q --time 0 --runs 1-1 --out o a.vrp b.vrp") + " && " +
         solve("-q --time 0 --out one a.vrp > summary.txt") + " && " +
         solve("-q --time 0 --vehicles 1 a.vrp"),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 1);  // one route is below K: the message quotes the NAME
       for (const std::string& text : {r.output, stderr_of(dir)}) {
         EXPECT_EQ(text.find('\x1b'), std::string::npos);
         EXPECT_EQ(text.find('\x07'), std::string::npos);
       }
       const std::vector<std::string> lines = split_lines(r.output);
       ASSERT_EQ(lines.size(), 4u) << r.output;
       EXPECT_EQ(lines[1].rfind(std::string(2000, 'N') + "\\x1b]0;pwned\\x07\\x1b[2J ", 0), 0u);
       EXPECT_TRUE(contains(lines[1], " 1/1 ")) << lines[1];
       EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[1].back()))) << lines[1];
       EXPECT_TRUE(contains(stderr_of(dir), "\\x1b]0;pwned\\x07")) << stderr_of(dir);
       const std::string summary = read_file(dir + "/summary.txt");
       EXPECT_EQ(summary.rfind("instance:        " + std::string(2000, 'N') +
                                   "\\x1b]0;pwned\\x07\\x1b[2J (a.vrp)\n",
                               0),
                 0u)
           << summary.substr(0, 100);
     }},
    // An output that names an input is refused before the run.
    {"sol_names_the_instance",
     [](const std::string& dir) {
       write_file(dir + "/x.vrp", read_file(test_data_dir() + "/vrplib/small_euc.vrp"));
     },
     solve("-q --time 0 --sol ./x.vrp x.vrp"),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 1);
       EXPECT_EQ(stderr_of(dir), "./x.vrp: cannot be written: it is an input of the run (x.vrp)\n");
       EXPECT_EQ(read_file(dir + "/x.vrp"), read_file(test_data_dir() + "/vrplib/small_euc.vrp"));
     }},
    // The temporary of a file written whole is a name of its own.
    {"user_file_named_like_a_temporary",
     [](const std::string& dir) { write_file(dir + "/best.sol.partial", "mine\n"); },
     solve("-q --time 0 --sol best.sol --out o " + small_euc()),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 0);
       EXPECT_EQ(read_file(dir + "/best.sol.partial"), "mine\n");
       EXPECT_EQ(read_file(dir + "/best.sol").rfind("Route #1: ", 0), 0u);
       for (const auto& entry : fs::directory_iterator(dir))
         EXPECT_EQ(entry.path().filename().string().rfind(".best.sol", 0), std::string::npos);
     }},
    // A --sol that cannot be written loses no summary.
    {"failing_sol_keeps_the_summary", nullptr,
     solve("-q --time 0 --deadline none --sol /dev/full --out o " + small_euc()),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 1);
       EXPECT_EQ(stderr_of(dir), "cannot write /dev/full: No space left on device\n");
       EXPECT_TRUE(contains(r.output, "\nbest objective:  ")) << r.output;
     }},
    // Another command writing in the same --out: refused, nothing touched.
    {"out_in_use",
     [](const std::string& dir) {
       fs::create_directory(dir + "/o");
       write_file(dir + "/o/resultados.dat", "an old line\n");
     },
     "flock o/.cvrp-solve.lock " + solve("-q --time 0 --out o " + small_euc()),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 1);
       EXPECT_EQ(stderr_of(dir),
                 "o/.cvrp-solve.lock: another cvrp-solve is writing in this folder; wait for it "
                 "to end, or choose another --out\n");
       EXPECT_EQ(read_file(dir + "/o/resultados.dat"), "an old line\n");
     }},
    // A deadline that ended the search is said to be the reason of an
    // infeasible best solution.
    {"infeasible_at_the_deadline",
     [](const std::string& dir) { write_file(dir + "/five.vrp", five_customers(10, "10", 8)); },
     solve("--classic -q --time 10 --deadline 0 five.vrp"),
     [](const std::string& dir, const command_result& r) {
       EXPECT_EQ(r.status, 3);
       EXPECT_TRUE(contains(stderr_of(dir),
                            "routes; the deadline ended the search before its budget: a later "
                            "--deadline may help, or more routes: --vehicles 5\n"))
           << stderr_of(dir);
     }},
};
INSTANTIATE_TEST_SUITE_P(cases, hostile, ::testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
