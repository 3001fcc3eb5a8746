// The table of several instances, as papers report heuristics: one line per
// instance (its runs' distances, their gaps to the best known value, the
// feasible runs, the time to best and the run time) and a last line of
// averages, as text for standard output and as CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solve/formats/route_limits.h"
#include "solve/runs/run_request.h"

namespace cvrp::solve {

struct instance_row {
  std::string instance;
  int32_t customers = 0;
  std::optional<double> best_known;  // none: no gaps
  int32_t runs = 0;
  int32_t feasible = 0;  // runs whose best plan keeps every capacity and the duration limit
  double best = 0, mean = 0, worst = 0;  // lengths of the runs' best plans, summed in double
  double mean_to_best = 0;               // seconds to the best, averaged over the runs
  double mean_seconds = 0;               // seconds of the whole run, averaged
  route_limits limits;                   // the instance's, for the note below the table
};

// The row of an instance from its runs' results (at least one).
instance_row row_of(const std::string& instance, int32_t customers,
                    std::optional<double> best_known, const std::vector<solve_run_result>& results);

// The gap of a distance to the best known value, in percent.
double gap_to(double distance, double best_known);

// The table's last line: the runs and feasible runs of all, each gap's mean
// over the instances that have a best known value (with_gap of them), and
// the mean times.
struct table_averages {
  int32_t runs = 0, feasible = 0;
  int32_t with_gap = 0;
  double best_gap = 0, mean_gap = 0, worst_gap = 0, to_best = 0, seconds = 0;
};
table_averages averages_of(const std::vector<instance_row>& rows);

// The table with a header line and a line "average": the mean of each gap
// over the instances that have a best known value, the feasible runs of
// all, and the mean times; an instance without one says "none".  Where an
// instance has a duration limit or a service time, a last line names them.
std::string instance_table_text(const std::vector<instance_row>& rows);

// The same as CSV: a header line, one line per instance and the averages;
// an empty field where there is no value.
std::string instance_table_csv(const std::vector<instance_row>& rows);

}  // namespace cvrp::solve
