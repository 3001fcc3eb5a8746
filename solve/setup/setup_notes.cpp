/*
 * Prints a timed stage line to standard error, or returns silently when notes are off or the
 * instance is small.
 */
#include "solve/setup/setup_notes.h"

#include <cstdio>

#include "data/clock.h"

namespace cvrp::solve {

void note_setup(const solve_options& options, int64_t customers, const std::string& words) {
  if (!options.setup_notes || customers < smallest_noted_setup) return;
  // Without a start reading the line shows 0.0 s.
  const double seconds =
      options.started_ms ? elapsed_ms(*options.started_ms, read_clock()) * 0.001 : 0.0;
  std::fprintf(stderr, "cvrp-solve: set-up: %s (%.1f s)\n", words.c_str(), seconds);
}

}  // namespace cvrp::solve
