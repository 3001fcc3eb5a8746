// cvrp-solve's output paths, checked before anything is written, and the
// files of an earlier run cleared so that a folder never mixes two runs.
#pragma once

#include <string>

#include "solve/options.h"

// Makes the output folder and checks, before any output file is touched,
// that it can be written, that --sol names no folder and that the folders
// of --sol and --svg can be written.  Throws a run_failure naming the path
// and the reason.
void check_output_paths(const solve_options& options);

// Removes fo_SA.out, fo_BT.out and solucao.dat from `folder` ("" the
// working directory) when they are regular files or links, so that none of
// an earlier run stays beside this run's (a method that does not run
// writes no log of its own).  Devices and FIFOs are left alone.  Throws a
// run_failure when one cannot be removed.
void remove_earlier_outputs(const std::string& folder);

// Removes the regular file (or link) at `path`, if there is one; false
// when there was none to remove.  Throws a run_failure when it cannot.
bool remove_earlier_file(const std::string& path);
