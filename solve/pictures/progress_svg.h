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

// A log of more than thinned_log_lines lines is drawn from at most four of
// its lines in each of progress_buckets equal spans of a panel's time axis
// (and four past its end): the first, the lowest, the highest and the last
// of the span.  The line keeps its first and last points and its extremes,
// is off by at most a span (about 2 pixels) across, and the picture stays
// small however many new bests a run logs.
constexpr size_t progress_buckets = 300;
constexpr size_t thinned_log_lines = 4 * progress_buckets;

// The lines of `points` (in time order) drawn on a time axis from 0 to
// `x_end` seconds: all of them up to thinned_log_lines, or else those kept
// as above, in their order.
std::vector<progress_point> thinned_progress(std::span<const progress_point> points, double x_end);

// The progress picture of `runs` as SVG text.  Throws a run_failure when no
// run holds a line.
std::string progress_svg(std::span<const progress_run> runs, const progress_title& title);

// Writes the progress picture to `path` (see write_text_file); throws a
// run_failure when there is nothing to draw or it cannot be written.
void write_progress_svg(const std::string& path, std::span<const progress_run> runs,
                        const progress_title& title);

}  // namespace cvrp::solve
