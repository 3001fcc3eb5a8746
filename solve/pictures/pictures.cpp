/*
 * Draws up to two SVG files from finished runs: a map of the best solution's routes, taken from
 * the result in memory, and a chart of all the runs, read from their log files. Each picture has
 * its own try block, so a run_failure in one is printed and the other is still attempted. The logs
 * must be complete on disk before write_pictures is called.
 */
#include "solve/pictures/pictures.h"

#include <cstdio>

#include "data/fatal.h"

#include "solve/formats/progress_log.h"
#include "solve/pictures/progress_svg.h"
#include "solve/pictures/route_map_svg.h"

namespace cvrp::solve {

namespace {

// Returns false so that a handler can print the reason and record the failure in one statement.
bool report_failure(const std::string& reason) {
  std::fprintf(stderr, "cvrp-solve: %s\n", reason.c_str());
  return false;
}

std::string log_path(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

}  // namespace

std::string route_map_path(const std::string& prefix) { return prefix + "-routes.svg"; }
std::string progress_path(const std::string& prefix) { return prefix + "-progress.svg"; }

bool write_pictures(const std::string& prefix, const solve_instance& instance, int32_t method,
                    const std::vector<pictured_run>& runs, size_t best,
                    std::optional<double> best_known) {
  bool written = true;
  // Missing coordinates are not a failure: the notice is printed and the return value stays true
  // if the chart succeeds.
  if (instance.x.empty()) {
    std::fprintf(stderr, "cvrp-solve: %s has no coordinates: no route map, only %s\n",
                 instance.name.c_str(), progress_path(prefix).c_str());
  } else {
    // `best` must be a valid index into `runs`, and its result must not be null.
    const run_outcome& o = runs[best].result->outcome;
    route_map_input map;
    map.x = instance.x;
    map.y = instance.y;
    map.best = o.best;
    map.demand = instance.demand;
    map.capacity = instance.capacity;
    map.name = instance.name;
    map.distance = runs[best].result->length;
    map.trucks_used = o.trucks_used;
    map.min_trucks = o.min_trucks;
    map.seed = o.seed;
    try {
      write_route_map_svg(route_map_path(prefix), map);
    } catch (const run_failure& e) {
      written = report_failure(e.what());
    }
  }

  // A method that did not run leaves its log untouched, perhaps from an
  // earlier run: only the logs of the methods that ran are read.
  const bool anneals = method == 1 || method == 3;
  // Method 3 does both, so it reads two logs per run; ils_method shares fo_BT.out with the tabu
  // search.
  const bool searches = method == 2 || method == 3 || method == ils_method;
  // A run_failure while reading one run's log abandons the whole chart, not just that run's line.
  // The same handler catches the failure thrown when no run has a point to draw.
  try {
    std::vector<progress_run> lines;
    for (const pictured_run& r : runs) {
      progress_run line;
      line.label = r.label;
      line.end_seconds = r.result->outcome.seconds;
      if (anneals) line.annealing = read_progress_log(log_path(r.folder, "fo_SA.out"));
      if (searches) line.tabu = read_progress_log(log_path(r.folder, "fo_BT.out"));
      lines.push_back(std::move(line));
    }
    write_progress_svg(progress_path(prefix), lines,
                       {instance.name, best_known, method == ils_method ? "ils" : "tabu search"});
  } catch (const run_failure& e) {
    written = report_failure(e.what());
  }
  return written;
}

}  // namespace cvrp::solve
