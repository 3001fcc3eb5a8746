/*
 * Runs shell commands for the tests under a time limit and an output cap, and builds the files,
 * strings and in-memory instances they compare. run_in starts a started_command, whose constructor
 * forks a shell writing to a file; wait polls for its end, calling check on each turn, and output
 * reads the file back through head. A positive pid_ means a child not yet reaped: wait and fail
 * set it to -1 once they have reaped it, so no later call signals a number the system may have
 * given away. The instance builders fill the distances first, then the pointer table, then the
 * objective that depends on both.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "data/instance_files.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

namespace cvrp::solve::test {

namespace fs = std::filesystem;

std::string scratch_dir(const std::string& name) {
  const fs::path dir = fs::path(TEST_SCRATCH_DIR) / name;
  // Leftovers of an earlier run must not pass for fresh output. Two tests using the same name
  // would therefore delete each other's files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string test_data_dir() { return TEST_DATA_DIR; }

// Throws on a file that cannot be opened, so a missing file never passes for an empty one.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// True for a folder as well as for a file.
bool file_exists(const std::string& path) { return fs::exists(path); }

// A newline at the end adds no empty line: "a\nb" and "a\nb\n" both give two lines, and an empty
// text gives none.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void copy_reference_instance(const std::string& dir) {
  for (const char* name : {"distancia.dat", "demanda.dat"})
    fs::copy_file(fs::path(test_data_dir()) / "cmt1" / name, fs::path(dir) / name,
                  fs::copy_options::overwrite_existing);
}

captured_console::captured_console(run_context& ctx) : ctx_(ctx), file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("no temporary file");
  ctx_.given.console = file_;
}

captured_console::~captured_console() {
  // The console goes back to stdout, not to whatever it was before, and does so before the close
  // so that the context never holds a closed stream.
  ctx_.given.console = stdout;
  std::fclose(file_);
}

// Reads the file from its start up to the present position, then seeks to the end again: later
// prints must append, and C requires a repositioning between reading and writing on one stream.
std::string captured_console::text() const {
  std::fflush(file_);
  const long end = std::ftell(file_);
  std::string text(static_cast<size_t>(end), '\0');
  std::rewind(file_);
  const size_t got = std::fread(text.data(), 1, text.size(), file_);
  text.resize(got);
  std::fseek(file_, 0, SEEK_END);
  return text;
}

// Nothing is special to the shell between single quotes except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'. An empty word gives '', still one argument.
std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

started_command::started_command(const std::string& dir, const std::string& command,
                                 const std::string& output_path, run_limits limits)
    : command_(command + " (in " + dir + ")"),
      limits_(limits),
      started_(std::chrono::steady_clock::now()) {
  // Opened for reading too, as head reads through the same descriptor. It closes on exec, while
  // the copy dup2 makes on standard output stays open. The path is resolved from the test's own
  // folder, since only the shell changes to dir.
  output_fd_ = ::open(output_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output_fd_ < 0) throw std::runtime_error("cannot open " + output_path);
  const std::string line = "cd " + shell_quote(dir) + " && " + command;
  pid_ = ::fork();
  // The destructor does not run for a constructor that throws, so the descriptor is closed here by
  // hand.
  if (pid_ < 0) {
    ::close(output_fd_);
    throw std::runtime_error("cannot start " + command);
  }
  // The child leaves by _exit if the exec fails, so that it neither flushes the test's copied
  // stdio buffers nor runs its exit handlers.
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::dup2(output_fd_, STDOUT_FILENO);
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);  // before the child's own call too, so a kill finds the group
}

started_command::~started_command() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_fd_);
}

void started_command::fail(const std::string& what) {
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Cleared before anything below can throw, so the destructor will not kill or wait for this
  // group again.
  pid_ = -1;
  const std::string begins = head(400);
  // No gigabytes left behind on the disk.
  if (::ftruncate(output_fd_, static_cast<off_t>(limits_.output_bytes)) != 0)
    std::perror("ftruncate");
  throw std::runtime_error(command_ + ": " + what + "; its process group was killed.  " +
                           "Its standard output began:\n" + begins);
}

void started_command::check() {
  if (pid_ <= 0) return;
  struct stat st {};
  // The size comes from the file itself, without reading it. Output of exactly the cap still
  // passes.
  if (::fstat(output_fd_, &st) == 0 && static_cast<size_t>(st.st_size) > limits_.output_bytes)
    fail("printed more than " + std::to_string(limits_.output_bytes) +
         " bytes on standard output (the cap of run_limits)");
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
  if (spent.count() > limits_.seconds)
    fail("still running after " + std::to_string(limits_.seconds) +
         " s (the timeout of run_limits)");
}

int started_command::wait() {
  if (pid_ <= 0) throw std::logic_error("waited twice for " + command_);
  // The pause doubles from 0.5 ms through 1, 2, 4 and 8 to a ceiling of 10 ms: short commands are
  // noticed quickly and long ones cost little polling.
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    check();
    // Seen ended but not yet reaped, so the group's leftovers can still be
    // killed by its number.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
      throw std::runtime_error("cannot wait for " + command_);
    // With WNOHANG a child still running leaves si_pid at 0, which is why info is cleared on each
    // turn.
    if (info.si_pid == pid_) break;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  check();  // what it printed just before its end
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

std::string started_command::output() const { return head(limits_.output_bytes); }

// pread takes its own offset and leaves the file position alone. The child shares that position
// through its standard output, so the head can be read while it is still writing.
std::string started_command::head(size_t bytes) const {
  struct stat st {};
  if (::fstat(output_fd_, &st) != 0)
    throw std::runtime_error("cannot read the output of " + command_);
  std::string text(std::min(static_cast<size_t>(st.st_size), bytes), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n =
        ::pread(output_fd_, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return text;
}

command_result run_in(const std::string& dir, const std::string& command, run_limits limits) {
  started_command run(dir, command + " 2>stderr.txt", dir + "/stdout.txt", limits);
  const int status = run.wait();
  // A command ended by a signal has no exit status and gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, run.output()};
}

std::string md5_of(const std::string& text) {
  // The process number keeps test programs running side by side out of each other's folder.
  const std::string dir = scratch_dir("md5-" + std::to_string(::getpid()));
  write_file(dir + "/text", text);
  const command_result r = run_in(dir, "md5sum text");
  return r.output.substr(0, 32);
}

namespace {
// The table points into the buffers of rows, so it must be filled again after a row is replaced or
// resized. Moving the instance keeps those buffers; a copy's table would still point into the
// original.
void fill_table(loaded_instance& s) {
  s.table.clear();
  for (auto& row : s.rows) s.table.push_back(row.data());
}
}  // namespace

loaded_instance load_reference_instance(uint32_t seed) {
  loaded_instance s;
  s.n = 50;
  s.capacity = 160;
  s.rows.assign(51, std::vector<float>(51, 0.0f));
  fill_table(s);
  s.demand.assign(51, 0);
  const std::string dir = test_data_dir() + "/cmt1/";
  const run_context process;
  read_distances((dir + "distancia.dat").c_str(), s.dist(), s.n, &process);
  read_demands((dir + "demanda.dat").c_str(), s.demand.data(), s.n, &process);
  s.k = min_trucks(s.demand.data(), s.n + 1, s.capacity);
  // n customers and k + 1 zeros, as k routes need a depot mark before, between and after them:
  // with n = 50 and k = 5, m is 56.
  s.m = s.n + s.k + 1;
  s.current.assign(static_cast<size_t>(s.m), 0);
  s.best.assign(static_cast<size_t>(s.m), 0);
  // Seeded before the placement, which draws from this generator; a search started afterwards
  // continues the same sequence.
  seed_generator(seed, s.ctx);
  build_initial_solution(s.m, s.current.data(), s.n, s.best.data(), s.ctx);
  s.fo = s.fomin = objective(s.m, s.dist(), s.capacity, 1000, s.current.data(), s.demand.data());
  return s;
}

loaded_instance make_instance(std::vector<std::vector<float>> rows, std::vector<int32_t> demand,
                              int32_t capacity, std::vector<int32_t> start) {
  loaded_instance s;
  s.n = static_cast<int32_t>(demand.size()) - 1;
  s.capacity = capacity;
  s.rows = std::move(rows);
  fill_table(s);
  s.demand = std::move(demand);
  s.m = static_cast<int32_t>(start.size());
  // The reverse of m = n + k + 1: the start {0, 1, 2, 0, 0} with two customers gives 5 - 2 - 1 = 2
  // trucks, one of them unused.
  s.k = s.m - s.n - 1;
  s.current = start;
  s.best = start;
  s.fo = s.fomin = objective(s.m, s.dist(), s.capacity, 1000, s.current.data(), s.demand.data());
  return s;
}

std::string hybrid_unless_named(const std::string& args) {
  const bool named =
      args.find("--method") != std::string::npos || args.find("--classic") != std::string::npos;
  return named ? args : "--method hybrid " + args;
}

std::string without_time_lines(const std::string& text) {
  std::string kept;
  for (const std::string& line : split_lines(text))
    if (line.rfind("Tempo de execucao", 0) != 0) kept += line + "\n";
  return kept;
}

std::string without_seconds(const std::string& log) {
  std::string kept;
  // The tab itself stays. Each line must contain one: without it find gives npos and substr
  // throws.
  for (const std::string& line : split_lines(log)) kept += line.substr(line.find('\t')) + "\n";
  return kept;
}

}  // namespace cvrp::solve::test
