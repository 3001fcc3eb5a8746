/*
 * Ties the life of a uniquely named folder under the system's temporary directory to an object,
 * which deletes the folder's whole contents when it is destroyed.
 */
#include "python/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/fatal.h"

namespace cvrp::python {

temp_folder::temp_folder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::string pattern = (error ? std::filesystem::path("/tmp") : base) / "cvrp-XXXXXX";
  // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy, and pattern
  // stays whole for the error text.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
    throw run_failure(pattern, 0,
                      std::string("a folder for the run cannot be made: ") + std::strerror(errno));
  path_ = name.data();
}

temp_folder::~temp_folder() {
  std::error_code ignored;  // a folder that cannot be removed stays; nothing to tell
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace cvrp::python
