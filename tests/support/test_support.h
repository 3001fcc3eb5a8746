// Helpers shared by the tests: scratch folders inside the build tree, whole
// files as strings, the console captured, and executables run in a folder,
// their output in a file with a cap and their time limited.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/fatal.h"
#include "data/run_context.h"

namespace cvrp::solve::test {

// A fresh, empty folder for one test, below the build tree.
std::string scratch_dir(const std::string& name);

// The folder of the test data (tests/data in the source tree).
std::string test_data_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);

// Copies the reference instance (distancia.dat, demanda.dat) into `dir`.
void copy_reference_instance(const std::string& dir);

// Points the console of `ctx` at a temporary file while it lives.
class captured_console {
 public:
  explicit captured_console(run_context& ctx);
  ~captured_console();
  captured_console(const captured_console&) = delete;
  captured_console& operator=(const captured_console&) = delete;
  std::string text() const;  // everything printed so far

 private:
  run_context& ctx_;
  std::FILE* file_;
};

struct command_result {
  int status;          // the exit status, or -1 when the command did not exit
  std::string output;  // what it printed on standard output
};

// What a command run by a test may take: a program gone wrong can print
// without end or never stop, and the test must fail, not fill the memory or
// the disk nor hang.
struct run_limits {
  double seconds = 120;                    // then its whole process group is killed
  size_t output_bytes = size_t{32} << 20;  // more on standard output fails the test
};

// A shell command started in `dir`, in a process group of its own, its
// standard output going to the file `output_path`.  Past its time or its
// output cap, waiting for it (or checking it) kills the group and throws,
// naming the command; the destructor kills a group still running.
class started_command {
 public:
  started_command(const std::string& dir, const std::string& command,
                  const std::string& output_path, run_limits limits = {});
  ~started_command();
  started_command(const started_command&) = delete;
  started_command& operator=(const started_command&) = delete;

  int pid() const { return pid_; }
  // Throws when the command has passed its time or its output cap.
  void check();
  // Waits for the command's end: its wait status (as waitpid gives it).
  int wait();
  // The head of its standard output, at most the cap.
  std::string output() const;

 private:
  void fail(const std::string& what);
  std::string head(size_t bytes) const;
  std::string command_;
  run_limits limits_;
  int output_fd_ = -1;
  int pid_ = -1;
  std::chrono::steady_clock::time_point started_;
};

// Runs a shell command in `dir` and collects its standard output (kept in
// the file "stdout.txt" in `dir`; standard error goes to "stderr.txt").
command_result run_in(const std::string& dir, const std::string& command, run_limits limits = {});

// The MD5 digest of a string, in hex, by the system's md5sum.
std::string md5_of(const std::string& text);

// Quotes a word for the shell.
std::string shell_quote(const std::string& word);

// An instance and a pair of route vectors, as a run holds them, for tests
// that call the searches directly.
struct loaded_instance {
  int32_t n = 0;
  int32_t capacity = 0;
  int32_t k = 0;
  int32_t m = 0;
  std::vector<std::vector<float>> rows;
  std::vector<float*> table;
  std::vector<int32_t> demand;
  std::vector<int32_t> current, best;
  float fo = 0.0f, fomin = 0.0f;
  // The run's context: its generator goes on from the placement's draws.
  run_context ctx;

  float** dist() { return table.data(); }
};

// The 50-customer reference instance with the random placement of `seed`.
loaded_instance load_reference_instance(uint32_t seed = 6000);

// An instance of its own: rows[a][b] distances, demands, capacity, and the
// starting vector (copied into both route vectors); fo and fomin set to
// its objective with a penalty weight of 1000.
loaded_instance make_instance(std::vector<std::vector<float>> rows, std::vector<int32_t> demand,
                              int32_t capacity, std::vector<int32_t> start);

// The message of the run_failure that `call` throws; "" when it throws none.
template <typename Call>
std::string failure_of(Call call) {
  try {
    call();
  } catch (const run_failure& e) {
    return e.what();
  }
  return "";
}

// The arguments of a cvrp-solve command, with --method hybrid first unless
// they name a method or --classic: the tests of the front end's paths
// (outputs, failures, pictures, many runs) were written on the checkpoints
// of the built-in methods; the default method, ils, has tests of its own.
std::string hybrid_unless_named(const std::string& args);

// The console text without the lines that start "Tempo de execucao": the
// only lines that carry the machine's timings.
std::string without_time_lines(const std::string& text);

// A progress log without its first column, the elapsed seconds.
std::string without_seconds(const std::string& log);

}  // namespace cvrp::solve::test
