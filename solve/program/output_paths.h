// cvrp-solve's output paths, checked before anything is written, and the
// files of an earlier run cleared so that a folder never mixes two runs.
#pragma once

#include <string>

#include "solve/setup/options.h"

namespace cvrp::solve {

// Makes the output folder and checks, before any output file is touched,
// that it can be written, that --sol names no folder and that the folders
// of --sol and --svg can be written.  Throws a run_failure naming the path
// and the reason.
void check_output_paths(const solve_options& options);

}  // namespace cvrp::solve
