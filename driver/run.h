// The run driver: the results file, the runs, and the method of each run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/run_context.h"
#include "driver/settings.h"

namespace cvrp {

// The results file, one line per completed run.
constexpr const char* results_file = "resultados.dat";

// The whole program: empties resultados.dat, performs the runs first_run to
// last_run, each with a context of its own (standard output, the working
// directory, its seed, the interrupt flag), and returns the exit status: 0;
// 1 when standard output could not be written (the run then ended early,
// its files written); 128 + the signal after an interrupt (the run ended
// early and reported its best solution, no further run started).  Every
// other failure ends the process with exit status 1 where it happens.
int run_program(const run_settings& settings);

// An instance already in memory (a front end's reader made it): distances
// [from][to] of nodes 0..n and demands of nodes 0..n.
struct run_instance {
  int32_t n;
  const float* const* dist;
  const int32_t* demand;
};

// What a front end may change in a run beyond its settings.  The defaults
// are the run of the built-in program.
// A front end's procedure on the run's settings and vectors: a tabu search
// in place of tabu_search (run_options::tabu), or a whole method in place
// of the dispatch of the built-in ones (run_options::search).
using tabu_method = std::function<void(const run_settings& s, int32_t m, int32_t* current,
                                       float* fo, float** dist, const int32_t* demand, float* fomin,
                                       int32_t* best, int32_t t0, run_context& ctx)>;

struct run_options {
  // nullptr: read distancia.dat and demanda.dat.  Otherwise the run reads
  // the instance in place, so that runs on several threads share one copy.
  const run_instance* instance = nullptr;
  std::optional<uint32_t> seed;  // none: run_seed(run)
  bool append_results = true;    // the run's line in resultados.dat
  // Routes in the vector, at least K (the front end checks it); none: K.
  // The console line and the report still give K as the minimum.
  std::optional<int32_t> routes;
  // A starting route vector of n + routes + 1 entries (see route_vector.h)
  // that replaces the random placement; nullptr: the random placement.
  const int32_t* initial = nullptr;
  tabu_method tabu;  // empty: tabu_search
  // A front end's own method, run in place of the dispatch of the built-in
  // methods (the run's frame around it stays: the placement, the report,
  // the results line); empty: the method of the settings.
  tabu_method search;
};

// What a run found, for a front end's summary.
struct run_outcome {
  float fomin = 0.0f;         // objective of the best vector, as the search kept it
  float distance = 0.0f;      // total distance of the best vector, recomputed
  int32_t min_trucks = 0;     // K
  int32_t routes = 0;         // routes in the vector: K unless run_options::routes says more
  int32_t trucks_used = 0;    // non-empty routes of the best vector
  double seconds = 0.0;       // from t0 to the end of the method
  double best_seconds = 0.0;  // from t0 to the latest new best: the time to best
  uint32_t seed = 0;
  std::vector<int32_t> best;  // the best vector, m entries
};

// One run: seeds the generator of `ctx`, reads the instance (distancia.dat
// and demanda.dat unless `options` hands one in), places the customers at
// random (or starts from options.initial), runs the method, reports, and
// appends the results line, every line and file where `ctx` says.
run_outcome perform_run(const run_settings& settings, int32_t run, const run_options& options,
                        run_context& ctx);

// Appends "%d\t  %f\t  %15.7f\n" (run, fomin, elapsed seconds) to the
// results file, or ends the process when it cannot be opened.
void append_results_line(int32_t run, float fomin, double seconds, const run_context* ctx);

// What is wrong with an instance's demands, if anything: the one test of
// both programs, each giving its own message.
enum class demand_fault {
  none,
  too_large,     // the loads or the penalty could overflow their 32 bits
  not_positive,  // a total of 0 or less: nothing to place
};
struct demand_verdict {
  demand_fault fault = demand_fault::none;
  int64_t total = 0;  // of the demands of nodes 1..n
};
demand_verdict judge_demands(const int32_t* demand, int32_t n, int32_t capacity,
                             int32_t penalty_weight);

// Ends the process, before any placement, for demands that leave nothing to
// place (a total of 0 or less) or that could overflow the 32-bit sums.
void check_demands(const int32_t* demand, int32_t n, int32_t capacity, int32_t penalty_weight,
                   const run_context* ctx);

// Ends the process, before any placement, when the largest objective that a
// vector of n + routes + 1 positions could have (each node's longest leg
// out, the depot's once per route, plus the largest penalty) is beyond
// single precision: the sums would reach infinity.
void check_totals(const float* const* dist, const int32_t* demand, int32_t n, int32_t routes,
                  int32_t capacity, int32_t penalty_weight, const run_context* ctx);

// That largest objective, and whether sums of `legs` legs up to it stay
// finite in single precision.
double largest_objective(const float* const* dist, const int32_t* demand, int32_t n, int32_t routes,
                         int32_t capacity, int32_t penalty_weight);
bool fits_single_precision(double largest, int32_t legs);

// Flushes standard output; on a failure says so on standard error, as
// "<program>: standard output: <reason>", and returns 1; otherwise 0.
int finish_standard_output(const char* program);

// Runs the method that `method` names on the run's vectors (the dispatch).
void run_method(const run_settings& s, int32_t m, int32_t* current, float* fo, float** dist,
                const int32_t* demand, float* fomin, int32_t* best, int32_t t0, run_context& ctx,
                const tabu_method& tabu = {});

}  // namespace cvrp
