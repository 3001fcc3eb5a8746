/*
 * Performs whole runs: run_program calls perform_run for each run number, which obtains an
 * instance, checks it, builds a starting vector, hands it to a method and reports. The demands are
 * checked before min_trucks uses them, and the totals before the route vectors are allocated.
 * Methods share two pairs that must stay in step, current with fo and best with fomin; the report
 * and the outcome come from the second.
 */
#include "driver/run.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "annealing/annealing.h"
#include "data/clock.h"
#include "data/console.h"
#include "data/fatal.h"
#include "data/instance_files.h"
#include "data/interrupt.h"
#include "data/output_files.h"
#include "data/storage.h"
#include "model/invariants.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"
#include "report/final_report.h"
#include "tabu/tabu_search.h"

namespace cvrp {

// The time budget is 6 per customer and the tenure is 0.8 n cut to a whole number: n = 33 gives
// 198 and 26.
run_settings settings_for(int32_t n, int32_t capacity) {
  run_settings s;
  s.n = n;
  s.capacity = capacity;
  s.time_budget = static_cast<float>(6 * n);
  s.initial_tenure = static_cast<int32_t>(n * 0.8);
  return s;
}

namespace {

// The arrays a run allocates, freed when the run ends: the matrix, then the
// demands, the current and the best vector.  A failure that ends the
// process frees nothing; one raised to a front end frees them on its way.
struct run_storage {
  int32_t rows = 0;
  float** dist = nullptr;
  int32_t* demand = nullptr;
  int32_t* current = nullptr;
  int32_t* best = nullptr;

  run_storage() = default;
  run_storage(const run_storage&) = delete;
  run_storage& operator=(const run_storage&) = delete;
  ~run_storage() {
    if (dist != nullptr) free_matrix(dist, rows);
    if (demand != nullptr) free_vector(demand);
    if (current != nullptr) free_vector(current);
    if (best != nullptr) free_vector(best);
  }
};

}  // namespace

// Positive and negative demands are summed apart, so that no order of adding them can pass either
// bound. Demands 5, -2 and 4 with a capacity of 6 give positive 9, negative -2, a total of 7 and a
// largest excess of 3.
demand_verdict judge_demands(const int32_t* demand, int32_t n, int32_t capacity,
                             int32_t penalty_weight) {
  // Loads are sums of demands and the penalty is an excess times
  // penalty_weight, all in 32 bits: bound them by the demands' own sums.
  // The largest excess is that of one route holding every positive demand.
  int64_t positive = 0;
  int64_t negative = 0;
  for (int32_t node = 1; node <= n; ++node)
    (demand[node] > 0 ? positive : negative) += demand[node];
  const int64_t largest_excess = positive > capacity ? positive - capacity : 0;
  demand_verdict verdict;
  verdict.total = positive + negative;
  // The product is formed in 64 bits, and only after positive is known to fit in 32. Too large is
  // tested first, so it wins when both faults apply.
  if (positive > INT32_MAX || negative < INT32_MIN || largest_excess * penalty_weight > INT32_MAX)
    verdict.fault = demand_fault::too_large;
  else if (verdict.total <= 0)
    verdict.fault = demand_fault::not_positive;
  return verdict;
}

// A null ctx counts as exit mode and so also gets the line on standard error; a run that raises
// its failures gets only the fatal_exit message.
void check_demands(const int32_t* demand, int32_t n, int32_t capacity, int32_t penalty_weight,
                   const run_context* ctx) {
  const demand_verdict verdict = judge_demands(demand, n, capacity, penalty_weight);
  // The built-in program names its file on standard error; its standard
  // output keeps the message alone.
  const bool names_file = ctx == nullptr || ctx->given.failures == failure_mode::exit;
  const long long total = verdict.total;
  if (verdict.fault == demand_fault::too_large) {
    if (names_file)
      std::fprintf(stderr,
                   "cvrp: demanda.dat: the demands total %lld, too large for 32-bit loads "
                   "and penalties\n",
                   total);
    fatal_exit(ctx,
               "As demandas somam %lld: grandes demais para as cargas e a penalidade em 32 bits.\n",
               total);
  }
  if (verdict.fault == demand_fault::not_positive) {
    if (names_file)
      std::fprintf(
          stderr, "cvrp: demanda.dat: the demands total %lld; a positive total is needed\n", total);
    fatal_exit(ctx,
               "Demanda total = %lld: e preciso uma demanda total positiva para haver caminhoes.\n",
               total);
  }
}

// With 3 routes, a longest leg of 10 out of the depot and of 7 and 4 out of two customers, the
// legs are bounded by 30 + 7 + 4 = 41; an excess of 2 at weight 100 adds 200.
double largest_objective(const float* const* dist, const int32_t* demand, int32_t n, int32_t routes,
                         int32_t capacity, int32_t penalty_weight) {
  // Each customer starts one leg and the depot one per route: bound each
  // leg by the largest distance out of its node.
  double total = 0.0;
  for (int32_t from = 0; from <= n; ++from) {
    double largest = 0.0;
    for (int32_t to = 0; to <= n; ++to)
      largest = std::max(largest, std::fabs(static_cast<double>(dist[from][to])));
    total += from == 0 ? largest * routes : largest;
  }
  int64_t positive = 0;
  // Negative demands are left out, since the heaviest possible route is one without them.
  for (int32_t node = 1; node <= n; ++node) positive += std::max(demand[node], 0);
  const int64_t excess = positive > capacity ? positive - capacity : 0;
  return total + static_cast<double>(excess) * penalty_weight;
}

// A float has a 24-bit significand, so each addition can grow the sum by a factor of 1 + 2^-24 at
// most; 1000 legs widen the bound by about 1.00006. An infinite bound fails the comparison too.
bool fits_single_precision(double largest, int32_t legs) {
  // The running sums round at each of their `legs` additions, each time by
  // at most half a unit in the last place.
  return largest * (1.0 + legs * 0x1p-24) < static_cast<double>(FLT_MAX);
}

void check_totals(const float* const* dist, const int32_t* demand, int32_t n, int32_t routes,
                  int32_t capacity, int32_t penalty_weight, const run_context* ctx) {
  const double largest = largest_objective(dist, demand, n, routes, capacity, penalty_weight);
  if (fits_single_precision(largest, n + routes)) return;
  if (ctx == nullptr || ctx->given.failures == failure_mode::exit)
    std::fprintf(stderr,
                 "cvrp: distancia.dat: a solution could cost up to %g, beyond single "
                 "precision\n",
                 largest);
  fatal_exit(ctx, "As distancias podem somar %g: grandes demais para a precisao simples.\n",
             largest);
}

void warn_of_oversized_demands(const int32_t* demand, int32_t n, int32_t capacity) {
  for (int32_t node = 1; node <= n; ++node)
    if (demand[node] > capacity)
      std::fprintf(stderr,
                   "cvrp: warning: demanda.dat: customer %d demands %d, more than the "
                   "capacity %d: no solution is feasible\n",
                   node, demand[node], capacity);
}

void run_method(const run_settings& s, int32_t m, int32_t* current, float* fo, float** dist,
                const int32_t* demand, float* fomin, int32_t* best, int32_t t0, run_context& ctx,
                const tabu_method& tabu) {
  // Both steps are lambdas so that the hybrid can chain them; a `tabu` procedure, when given,
  // replaces tabu_search in methods 2 and 3 alike.
  const auto anneal = [&](float time_limit) {
    console_print(ctx, "Tecle enter para entrar no SIMULATED ANNEALING\n");
    simulated_annealing(time_limit, s.initial_temperature, s.cooling_factor,
                        s.moves_per_temperature, m, current, fo, dist, s.n, s.penalty_weight,
                        s.capacity, demand, fomin, best, t0, &ctx);
  };
  const auto search = [&] {
    console_print(ctx, "Tecle enter para entrar no BUSCA TABU\n");
    if (tabu) {
      tabu(s, m, current, fo, dist, demand, fomin, best, t0, ctx);
      return;
    }
    tabu_search(s.time_budget, s.no_improvement_limit, s.initial_tenure, m, current, fo, dist, s.n,
                s.penalty_weight, s.capacity, demand, fomin, best, t0, s.stall_limit, s.tenure_step,
                &ctx);
  };
  switch (s.method) {
    case 2: search(); break;
    case 3:
      // With a budget of 300 and a share of 0.5 the annealing gets 150. The tabu search that
      // follows is given the whole time_budget and the same t0, not a remainder.
      anneal(static_cast<float>(static_cast<double>(s.time_budget) * s.annealing_share));
      *fo = *fomin;
      // The annealing may stop on a vector worse than its best. fo and current are reset together,
      // or the tabu search would start with a value that is not its vector's.
      copy_interior(m, best, current);
      CVRP_ASSERT(route_vector_holds(m, current, s.n));
      search();
      break;
    default:  // 1, and any other value
      anneal(s.time_budget);
      break;
  }
}

run_outcome perform_run(const run_settings& s, int32_t run, const run_options& options,
                        run_context& ctx) {
  run_outcome outcome;
  // Read before the files are, so the reported seconds include reading the instance.
  const int32_t t0 = read_clock();
  outcome.seed = options.seed.value_or(run_seed(run));
  seed_generator(outcome.seed, ctx);

  // The built-in path reads the files into arrays of its own.  An instance
  // in memory is read in place: the searches take the matrix as float** but
  // never write through it, and the demands as const.
  run_storage own;
  // Set before the matrix exists: if reading a file raises a failure, the destructor frees this
  // many rows. Node 0 has a row too, hence n + 1.
  own.rows = s.n + 1;
  if (options.instance == nullptr) {
    own.dist = alloc_matrix(s.n + 1, s.n + 1, &ctx);
    zero_matrix(own.dist, s.n + 1, s.n + 1);
    read_distances("distancia.dat", own.dist, s.n, &ctx);
    own.demand = alloc_vector(s.n + 1, &ctx);
    zero_vector(own.demand, s.n + 1);
    read_demands("demanda.dat", own.demand, s.n, &ctx);
  }
  float** dist = own.dist != nullptr ? own.dist : const_cast<float**>(options.instance->dist);
  const int32_t* demand = own.demand != nullptr ? own.demand : options.instance->demand;

  // Must come before min_trucks, because K and, through it, the default length of the vectors are
  // derived from these demands.
  check_demands(demand, s.n, s.capacity, s.penalty_weight, &ctx);
  if (options.instance == nullptr) warn_of_oversized_demands(demand, s.n, s.capacity);
  const int32_t k = min_trucks(demand, s.n + 1, s.capacity);
  console_print(ctx, "\nMinimo de caminhoes = %d\n", k);

  const int32_t routes = options.routes.value_or(k);
  check_totals(dist, demand, s.n, routes, s.capacity, s.penalty_weight, &ctx);
  // 10 customers and 3 routes give 14 positions, and so the 13 legs that check_totals allows for.
  const int32_t m = s.n + routes + 1;
  own.current = alloc_vector(m, &ctx);
  own.best = alloc_vector(m, &ctx);
  int32_t* current = own.current;
  int32_t* best = own.best;
  zero_vector(current, m);
  zero_vector(best, m);
  if (options.initial == nullptr) {
    build_initial_solution(m, current, s.n, best, ctx);
  } else {
    // Filling both vectors leaves the caller's array untouched and gives the report a valid best
    // even when the method finds nothing better.
    for (int32_t i = 0; i < m; ++i) current[i] = best[i] = options.initial[i];
  }
  CVRP_ASSERT(route_vector_holds(m, current, s.n));
  CVRP_ASSERT(route_vector_holds(m, best, s.n));

  float fo = objective(m, dist, s.capacity, s.penalty_weight, current, demand);
  float fomin = fo;
  console_print(ctx, "Fo = %f\n", static_cast<double>(fo));

  console_print(ctx, "Digite a sua escolha para rodar o programa \n\n");
  console_print(ctx, "Digite 1 para usar o SIMULATED ANNEALING\n");
  console_print(ctx, "Digite 2 para usar o BUSCA TABU\n");
  console_print(ctx, "Digite 3 para usar o Hibrido\n");
  // A whole method in options.search takes precedence, and options.tabu is then not looked at.
  if (options.search)
    options.search(s, m, current, &fo, dist, demand, &fomin, best, t0, ctx);
  else
    run_method(s, m, current, &fo, dist, demand, &fomin, best, t0, ctx, options.tabu);

  // Read before the report is written, so that its output is not counted in the seconds.
  const int32_t end = read_clock();
  write_final_report(fomin, demand, s.n, s.capacity, best, dist, m, &ctx);
  const double seconds = elapsed_ms(t0, end) * 0.001;
  console_print(ctx, "Tempo de execucao do Programa = %15.7f\n\n", seconds);

  if (options.append_results) append_results_line(run, fomin, seconds, &ctx);

  outcome.fomin = fomin;
  outcome.distance = total_distance(m, dist, best);
  outcome.min_trucks = k;
  outcome.routes = routes;
  outcome.trucks_used = count_used_trucks(m, best);
  outcome.seconds = seconds;
  outcome.best_seconds = ctx.report.best_seconds;
  outcome.best.assign(best, best + m);
  return outcome;
}

void append_results_line(int32_t run, float fomin, double seconds, const run_context* ctx) {
  std::FILE* results = open_output_or_exit(results_file, "a+", ctx);
  const bool written =
      std::fprintf(results, "%d\t  %f\t  %15.7f\n", run, static_cast<double>(fomin), seconds) >= 0;
  close_output_or_exit(results, results_file, written, ctx);
}

int finish_standard_output(const char* program) {
  // Cleared so that an errno left by an earlier call is not given as the reason.
  errno = 0;
  // ferror catches a write that failed earlier, even when this flush has nothing left to write and
  // succeeds.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "%s: standard output: %s\n", program, std::strerror(error));
  return 1;
}

int run_program(const run_settings& s) {
  const run_context process;  // standard output, the working directory, failures that exit
  reset_file(results_file, &process);
  for (int32_t run = s.first_run; run <= s.last_run; ++run) {
    // A fresh context keeps the counts, errors and generator of one run out of the next. When
    // first_run is above last_run, no run is made.
    run_context ctx;
    ctx.given.interrupt = interrupt_flag();
    perform_run(s, run, {}, ctx);
    // A run ended early still wrote its report and its line; no other starts.
    if (ctx.report.console_error != 0) {
      std::fprintf(stderr, "cvrp: standard output: %s: the run ended early, its files written\n",
                   std::strerror(ctx.report.console_error));
      return 1;
    }
    // Tested after the console error, so a run that met both returns 1. Otherwise signal 2, for
    // example, gives status 130.
    if (const int signal_number = interrupt_signal(); signal_number != 0) {
      char name[24];
      finish_standard_output("cvrp");
      std::fprintf(stderr, "cvrp: interrupted by %s: the best solution so far is reported\n",
                   signal_name(signal_number, name));
      return 128 + signal_number;
    }
  }
  return finish_standard_output("cvrp");
}

}  // namespace cvrp
