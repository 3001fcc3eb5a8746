#include "solve/runs/output_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/fatal.h"

namespace cvrp::solve {

void make_output_folder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    throw run_failure(folder, 0,
                      "the output folder cannot be made: " +
                          (error ? error.message() : std::string("not a folder")));
}

namespace {

// rmdir removes only an empty folder: one that holds anything stays, and so
// do its parents.
void remove_while_empty(const std::vector<std::string>& deepest_first) {
  for (const std::string& path : deepest_first)
    if (::rmdir(path.c_str()) != 0) break;
}

}  // namespace

new_output_folder::new_output_folder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && p != p.root_path();
       p = p.parent_path()) {
    if (p.filename().empty()) continue;  // "a/b/": its last part is "b"
    if (fs::exists(fs::symlink_status(p, error))) break;
    made_.push_back(p.string());
  }
  try {
    make_output_folder(folder);
  } catch (...) {
    remove_while_empty(made_);
    throw;
  }
}

new_output_folder::~new_output_folder() { remove_while_empty(made_); }

bool remove_earlier_file(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
    return false;
  if (::unlink(path.c_str()) != 0)
    throw run_failure(
        path, 0, std::string("an earlier run's file cannot be removed: ") + std::strerror(errno));
  return true;
}

void remove_earlier_outputs(const std::string& folder) {
  for (const char* name : {"fo_SA.out", "fo_BT.out", "solucao.dat"})
    remove_earlier_file(folder.empty() ? std::string(name) : folder + "/" + name);
}

}  // namespace cvrp::solve

namespace cvrp::solve {

namespace {

// "run-" and at least three digits: the run number, or -1.
int64_t run_number_of(const std::string& name) {
  if (name.size() < 7 || name.size() > 14 || name.compare(0, 4, "run-") != 0) return -1;
  if (!std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(name.substr(4));
}

bool is_run_file(const std::string& name) {
  for (const char* own : {"resultados.dat", "fo_SA.out", "fo_BT.out", "solucao.dat", "console.txt"})
    if (name == own) return true;
  return false;
}

}  // namespace

void remove_earlier_run_folders(const std::string& folder, int32_t first, int32_t last) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::pair<fs::path, int64_t>> found;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const int64_t run = run_number_of(it->path().filename().string());
    if (run < 0 || !it->is_directory(error) || it->is_symlink(error)) continue;
    for (fs::directory_iterator in(it->path(), error), stop; !error && in != stop;
         in.increment(error))
      if (!is_run_file(in->path().filename().string()) || !in->is_regular_file(error))
        throw run_failure(in->path().string(), 0,
                          "not an earlier run's file: its run folder is left as it is (remove "
                          "it, or choose another --out)");
    found.emplace_back(it->path(), run);
  }
  if (error)
    throw run_failure(folder.empty() ? "." : folder, 0,
                      "the earlier run folders cannot be read: " + error.message());
  for (const auto& [path, run] : found) {
    fs::remove_all(path, error);
    if (error)
      throw run_failure(path.string(), 0,
                        "an earlier run's folder cannot be removed: " + error.message());
    if (run < first || run > last)
      std::fprintf(stderr, "cvrp-solve: %s: an earlier command's run folder, removed\n",
                   path.c_str());
  }
}

}  // namespace cvrp::solve
