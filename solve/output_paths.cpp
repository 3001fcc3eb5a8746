#include "solve/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/fatal.h"
#include "solve/many_runs.h"
#include "solve/pictures.h"
#include "solve/text_file.h"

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

}  // namespace

void check_output_paths(const solve_options& options) {
  make_output_folder(options.out_folder);  // first: --sol or --svg may name a file in it
  const std::string out = options.out_folder.empty() ? "." : options.out_folder;
  if (::access(out.c_str(), W_OK) != 0)
    throw run_failure(out, 0,
                      std::string("the output folder cannot be written: ") + std::strerror(errno));
  if (!options.sol_file.empty()) check_text_file_writable(options.sol_file);
  if (!options.svg_prefix.empty())
    check_writable_folder(options.svg_prefix, progress_path(options.svg_prefix));
}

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
