// The folders that cvrp-solve's runs write in: made when missing, and
// cleared of an earlier run's files so that a folder never mixes two runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvrp::solve {

// Makes `folder` and its parents when missing; "" is the working directory.
// Throws a run_failure when it cannot.
void make_output_folder(const std::string& folder);

// The output folder of a command, made when missing (make_output_folder),
// and removed again on destruction, with the parents made for it, while
// they are empty, unless keep() says the run has started: a command refused
// before its run leaves no folder behind.  A folder that was there stays.
class new_output_folder {
 public:
  explicit new_output_folder(const std::string& folder);
  ~new_output_folder();
  new_output_folder(const new_output_folder&) = delete;
  new_output_folder& operator=(const new_output_folder&) = delete;
  void keep() { made_.clear(); }

 private:
  std::vector<std::string> made_;  // the folders made, the deepest first
};

// Removes fo_SA.out, fo_BT.out and solucao.dat from `folder` ("" the
// working directory) when they are regular files or links, so that none of
// an earlier run stays beside this run's (a method that does not run
// writes no log of its own).  Devices and FIFOs are left alone.  Throws a
// run_failure when one cannot be removed.
void remove_earlier_outputs(const std::string& folder);

// Removes the run folders ("run-" and digits) of an earlier command from
// `folder`, so that it never mixes two commands' runs; says so on standard
// error for each outside the runs first to last (those inside are this
// command's again).  A run folder that holds anything but a run's own
// files is refused with a run_failure naming it, before anything is
// removed.
void remove_earlier_run_folders(const std::string& folder, int32_t first, int32_t last);

// Removes the regular file (or link) at `path`, if there is one; false
// when there was none to remove.  Throws a run_failure when it cannot.
bool remove_earlier_file(const std::string& path);

}  // namespace cvrp::solve
