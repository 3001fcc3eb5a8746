// The results of cvrp-solve as JSON (--json), for programs that call it:
// the run or the runs of one instance, or the table of several instances.
// The shape is documented in README.md ("The JSON of --json") and kept
// stable; "format" says its version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "solve/outputs/instance_table.h"
#include "solve/outputs/peak_memory.h"
#include "solve/runs/many_runs.h"
#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// The version of the shape, the document's "format".  2: a run's "ended"
// names the budget that ended it ("time", "iterations", "cycles",
// "restarts") where 1 said "budget", and a run of --seed has its number.
// Keys added since (the route-duration limit, a run's duration_excess)
// keep the format.
constexpr int json_format = 2;

// One instance and its runs: `first_run` numbers results[0] as
// resultados.dat does (none: null), the others follow in order.
struct json_instance {
  const solve_instance* instance = nullptr;
  const solve_run_request* request = nullptr;
  std::optional<double> best_known;
  std::optional<int32_t> first_run;
  int32_t jobs = 1;
  const std::vector<solve_run_result>* results = nullptr;  // at least one
};

// The document of one instance's run or runs, and last the process's peak
// resident memory `peak_bytes` (null when none), by default read as the
// document is made.
std::string instance_json(const json_instance& runs,
                          std::optional<int64_t> peak_bytes = peak_resident_bytes());

// The document of the table of several instances: each one's runs as
// above, its row of the table, the averages of the table, and the peak
// memory as above.
std::string table_json(const std::vector<json_instance>& instances,
                       const std::vector<instance_row>& rows,
                       std::optional<int64_t> peak_bytes = peak_resident_bytes());

// Writes `text` to `path` as write_text_file does, or to standard output
// for "-"; returns the errno of a failed write to standard output, else 0.
// Throws a run_failure when a file cannot be written.
int write_json(const std::string& path, const std::string& text);

}  // namespace cvrp::solve
