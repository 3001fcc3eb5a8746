#include "solve/program/output_paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/fatal.h"
#include "solve/formats/text_file.h"
#include "solve/pictures/pictures.h"
#include "solve/runs/output_folders.h"

namespace cvrp::solve {

namespace {

std::string folder_of(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// Fails before the run, not after it, when a file of the end (the .sol
// file, the pictures) could not be made in its folder.
void check_writable_folder(const std::string& path, const std::string& what) {
  const std::string folder = folder_of(path);
  if (::access(folder.c_str(), W_OK) != 0)
    throw run_failure(what, 0, "cannot be written: " + folder + ": " + std::strerror(errno));
}

// The files a run reads: the instance (a .vrp file, or a folder's pair)
// and, unless `with_start` is false, the starting solution.
std::vector<std::string> inputs_of(const solve_options& options, bool with_start) {
  std::vector<std::string> inputs = options.instances;
  if (inputs.empty()) inputs.push_back(options.instance);
  for (size_t i = 0, count = inputs.size(); i < count; ++i)
    for (const char* name : {"distancia.dat", "demanda.dat"})
      inputs.push_back(inputs[i] + "/" + name);
  if (with_start && !options.initial_file.empty()) inputs.push_back(options.initial_file);
  return inputs;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void refuse_input(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out {};
  if (output.empty() || ::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return;
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw run_failure(output, 0, "cannot be written: it is an input of the run (" + input + ")");
  }
}

// The path as the system will resolve it, for comparing two outputs that
// may not exist yet.
std::filesystem::path resolved(const std::string& path) {
  // Made absolute first: a relative path whose first part does not exist
  // yet would otherwise come back as it was given.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::filesystem::path p = std::filesystem::weakly_canonical(absolute, error);
  if (error) p = absolute.lexically_normal();
  return p;
}

// Two outputs that name one file would leave only the last one written:
// --sol, --json and --table against each other and against the files the
// run itself writes in --out.
void refuse_shared_outputs(const solve_options& options) {
  std::vector<std::pair<std::string, std::filesystem::path>> named;
  const auto add = [&](const std::string& what, const std::string& path) {
    if (path.empty() || path == "-") return;
    const std::filesystem::path p = resolved(path);
    for (const auto& [other, q] : named)
      if (p == q) throw run_failure(path, 0, "cannot be written: it is also " + other);
    named.emplace_back(what, p);
  };
  const std::string out = options.out_folder.empty() ? "." : options.out_folder;
  add("the run's resultados.dat", out + "/resultados.dat");
  if (!options.runs)
    for (const char* name : {"fo_SA.out", "fo_BT.out", "solucao.dat"})
      add(std::string("the run's ") + name, out + "/" + name);
  add("--sol", options.sol_file);
  add("--json", options.json_file);
  add("--table", options.table_file);
}

}  // namespace

void check_no_input_is_written(const solve_options& options) {
  refuse_shared_outputs(options);
  const std::vector<std::string> inputs = inputs_of(options, true);
  // --sol may be the file of --initial: the start is read before the run,
  // and the answer replaces it whole at the end (sol_file_is_start).
  refuse_input(options.sol_file, inputs_of(options, false));
  refuse_input(options.table_file, inputs);
  refuse_input(options.json_file, inputs);
}

bool sol_file_is_start(const solve_options& options) {
  return same_file(options.sol_file, options.initial_file);
}

output_lock::output_lock(const std::string& out_folder) {
  const std::string path = (out_folder.empty() ? std::string(".") : out_folder) + "/" + lock_file;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw run_failure(path, 0, std::string("cannot be opened: ") + std::strerror(errno));
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd_);
    if (error == EWOULDBLOCK)
      throw run_failure(path, 0,
                        "another cvrp-solve is writing in this folder; wait for it to end, or "
                        "choose another --out");
    throw run_failure(path, 0, std::string("cannot be locked: ") + std::strerror(error));
  }
}

output_lock::~output_lock() { ::close(fd_); }

void check_output_paths(const solve_options& options) {
  const std::string out = options.out_folder.empty() ? "." : options.out_folder;
  if (::access(out.c_str(), W_OK) != 0)
    throw run_failure(out, 0,
                      std::string("the output folder cannot be written: ") + std::strerror(errno));
  check_no_input_is_written(options);
  if (!options.sol_file.empty()) check_text_file_writable(options.sol_file);
  if (!options.json_file.empty() && options.json_file != "-")
    check_text_file_writable(options.json_file);
  if (!options.svg_prefix.empty())
    check_writable_folder(options.svg_prefix, progress_path(options.svg_prefix));
}

}  // namespace cvrp::solve
