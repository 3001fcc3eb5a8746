// The objective over time: the best objective of one or more runs as step
// lines over the seconds of run time, from their progress logs; below the
// whole run, the first seconds again when all the progress was made there.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "solve/formats/progress_log.h"
#include "solve/pictures/svg_writer.h"

namespace cvrp::solve {

// One run's progress.  Either log may be empty: a method that did not run.
struct progress_run {
  std::string label;                      // for the legend, e.g. "run 6 (seed 6000)"
  std::vector<progress_point> annealing;  // the lines of fo_SA.out
  std::vector<progress_point> tabu;       // the lines of fo_BT.out
  double end_seconds = 0.0;               // when the run ended; 0: at its last line
};

// What the title shows.
struct progress_title {
  std::string name;                    // of the instance
  std::optional<double> bks;           // the best known objective, when given
  std::string search = "tabu search";  // the method whose bests fo_BT.out holds, for the legend
};

// The best objective as a staircase in (seconds, objective): from each line
// a level step to the next line's time, then a drop to its value; the last
// level runs on to `end_seconds` when that is later.
std::vector<svg_point> progress_steps(std::span<const progress_point> points, double end_seconds);

// The progress picture of `runs` as SVG text.  Throws a run_failure when no
// run holds a line.
std::string progress_svg(std::span<const progress_run> runs, const progress_title& title);

// Writes the progress picture to `path` (see write_text_file); throws a
// run_failure when there is nothing to draw or it cannot be written.
void write_progress_svg(const std::string& path, std::span<const progress_run> runs,
                        const progress_title& title);

}  // namespace cvrp::solve
