#include "solve/runs/output_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
