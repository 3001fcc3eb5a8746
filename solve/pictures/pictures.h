// cvrp-solve's --svg PREFIX: the route map of the best solution and the
// objective over time of every run, read back from their progress logs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// The two files: PREFIX-routes.svg and PREFIX-progress.svg.
std::string route_map_path(const std::string& prefix);
std::string progress_path(const std::string& prefix);

// A run to draw: its legend label, the folder of its progress logs ("": the
// working directory) and what it found.
struct pictured_run {
  std::string label;
  std::string folder;
  const solve_run_result* result = nullptr;
};

// Writes the route map of runs[best] (when the instance has coordinates;
// otherwise says so once on standard error) and the progress picture of
// every run: fo_SA.out when `method` anneals, fo_BT.out when it searches.
// Returns false when a picture could not be made, each reason printed on
// standard error as "cvrp-solve: <reason>"; what was written stays.
bool write_pictures(const std::string& prefix, const solve_instance& instance, int32_t method,
                    const std::vector<pictured_run>& runs, size_t best,
                    std::optional<double> best_known);

}  // namespace cvrp::solve
