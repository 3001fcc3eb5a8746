// A private folder for the files of one run, removed with everything in it
// when it goes.
#pragma once

#include <string>

namespace cvrp::python {

class temp_folder {
 public:
  temp_folder();  // throws a run_failure when none can be made
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace cvrp::python
