// What cvrp-solve's command line asks for, and how it maps onto the
// settings of a run.  Every field left at its default, with `classic` set,
// gives the run of the built-in program for the instance's n and capacity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/settings.h"
#include "solve/formats/vrplib_types.h"

namespace cvrp::solve {

// The run numbers first..last, inclusive.
struct run_range {
  int32_t first = 0;
  int32_t last = 0;
};

struct solve_options {
  std::string instance;  // a .vrp file, or a folder with distancia.dat and demanda.dat
  int32_t method = 3;    // as run_settings::method: 1 annealing, 2 tabu, 3 hybrid; 4 ils
  std::optional<float> time_budget;       // seconds; none: 6 x n, as built in
  std::optional<double> annealing_share;  // of time_budget, hybrid only; none: 1/60
  int32_t run = 6;               // the run number: seed 1000 x run, resultados.dat's first field
  std::optional<uint32_t> seed;  // none: 1000 x run
  // The run clock's reading when the command started: ils's budgets count
  // its reading and set-up too.  none: they count from each run's start.
  std::optional<int32_t> started_ms;
  bool setup_notes = false;    // the set-up of a large instance says its stages on standard error
  int64_t max_cycles = 0;      // cooling cycles of the annealing; 0: no such budget
  int64_t max_restarts = 0;    // restarts of the tabu search; 0: no such budget
  int64_t max_iterations = 0;  // ruin-and-recreate iterations of ils; 0: no such budget
  int32_t granular = 0;        // neighbours per customer of ils; 0: its default
  distance_rounding rounding = distance_rounding::nearest;  // computed distances only
  // ils keeps the computed distances as a matrix up to this many bytes,
  // about what the processor's cache holds: lookups in it beat computing
  // each distance (3,000 iterations of X-n1001-k43: 4.1 s against 6.6 s;
  // Leuven1, 3,000 customers and 36 MB: 5.7 s against 6.9 s).  Beyond, the
  // lookups miss the cache and cost more than the formula (Leuven2, 4,000
  // customers and 64 MB: 10.8-12.8 s against 8.4-10.0 s), and the memory
  // grows with n^2.  0: never (--matrix never).
  int64_t search_matrix_bytes = 40000000;
  std::optional<int32_t> capacity;  // the folder instance's capacity (required there)
  std::optional<int32_t> n;  // the folder instance's customers; none: the highest in demanda.dat
  std::string out_folder;    // the four output files; "": the working directory
  std::string sol_file;      // "": no .sol file
  bool quiet = false;        // no console lines; a progress line and a summary instead
  std::optional<double> best_known;  // --bks: the best known distance, for the gap
  // --runs A-B: runs A to B, each in its own folder below out_folder; none:
  // the one run `run` (or `seed`) straight in out_folder.
  std::optional<run_range> runs;
  int32_t jobs = 1;                 // runs performed at a time, on threads of their own
  std::string initial_file;         // a .sol file to start from; "": the random placement
  std::optional<int32_t> vehicles;  // --vehicles K: routes in the vector; none: see below
  bool vehicles_min = false;        // --vehicles min: K, the minimum
  // --penalty W: per unit of load above capacity; none: auto (classic: 1000).
  std::optional<int32_t> penalty;
  // --classic: the built-in program's choices where no option says
  // otherwise: routes = K, penalty 1000, a tabu search without
  // diversification, and today's summary.  Otherwise: VEHICLES of the file
  // (else K plus a slack), the penalty of auto and a diversified search.
  bool classic = false;
  // Every INSTANCE of the command line; `instance` is the first.  Several
  // need --runs and print a table of the instances.
  std::vector<std::string> instances;
  bool bks_auto = false;   // --bks auto: from the instance's .sol file or COMMENT
  std::string table_file;  // --table: the table of the instances as CSV; "": none
  std::string svg_prefix;  // "": no pictures
  // --deadline: seconds from a run's start; none: the default of
  // deadline_seconds; no_deadline: none at all.
  static constexpr double no_deadline = -1.0;
  std::optional<double> deadline;
  bool sol_infeasible = false;  // write --sol even for an infeasible best solution
  // --json: the run, the runs or the table of instances as JSON to this
  // file, "-" standard output (in place of the summary or the table); "": none.
  std::string json_file;
};

// The deadline of each run in seconds, negative for none: --deadline, or the
// time budget plus the larger of 2 s and a tenth of the budget.
double deadline_seconds(const solve_options& options, float time_budget);

// The settings of the run: settings_for(n, capacity), then the method, the
// time budget, the annealing share and the run number that `options` gives.
run_settings settings_from(const solve_options& options, int32_t n, int32_t capacity);

// The method of cvrp-solve's own: a local search over the routes, on each
// customer's nearest neighbours, perturbed by ruin and recreate under an
// annealing's acceptance (solve/search/route_search.h).
constexpr int32_t ils_method = 4;

// The method when none is named: the built-in program's hybrid with
// --classic, else ils.
int32_t default_method(bool classic);

// The method number of a name ("annealing", "tabu", "hybrid", "ils"); none
// for another name.
std::optional<int32_t> method_number(const std::string& name);

// "annealing", "tabu", "hybrid" or "ils" for a method number (others:
// "annealing", as the dispatch treats them).
const char* method_name(int32_t method);

// The names of the methods, in their numbers' order, joined by `separator`.
std::string method_names(const std::string& separator);

}  // namespace cvrp::solve
