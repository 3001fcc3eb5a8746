#include "solve/program/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

}  // namespace

void check_output_paths(const solve_options& options) {
  make_output_folder(options.out_folder);  // first: --sol or --svg may name a file in it
  const std::string out = options.out_folder.empty() ? "." : options.out_folder;
  if (::access(out.c_str(), W_OK) != 0)
    throw run_failure(out, 0,
                      std::string("the output folder cannot be written: ") + std::strerror(errno));
  if (!options.sol_file.empty()) check_text_file_writable(options.sol_file);
  if (!options.json_file.empty() && options.json_file != "-")
    check_text_file_writable(options.json_file);
  if (!options.svg_prefix.empty())
    check_writable_folder(options.svg_prefix, progress_path(options.svg_prefix));
}

}  // namespace cvrp::solve
