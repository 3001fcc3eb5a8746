#include "driver/run.h"

#include <cstdio>

#include "annealing/annealing.h"
#include "data/clock.h"
#include "data/console.h"
#include "data/fatal.h"
#include "data/instance_files.h"
#include "data/output_files.h"
#include "data/storage.h"
#include "model/invariants.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"
#include "report/final_report.h"
#include "tabu/tabu_search.h"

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

void check_demands(const int32_t* demand, int32_t n, int32_t capacity, int32_t penalty_weight,
                   const run_context* ctx) {
  // Loads are sums of demands and the penalty is an excess times
  // penalty_weight, all in 32 bits: bound them by the demands' own sums.
  // The largest excess is that of one route holding every positive demand.
  int64_t positive = 0;
  int64_t negative = 0;
  for (int32_t node = 1; node <= n; ++node) (demand[node] > 0 ? positive : negative) += demand[node];
  const int64_t largest_excess = positive > capacity ? positive - capacity : 0;
  if (positive > INT32_MAX || negative < INT32_MIN ||
      largest_excess * penalty_weight > INT32_MAX)
    fatal_exit(ctx, "As demandas somam %lld: grandes demais para as cargas e a penalidade em 32 bits.\n",
               static_cast<long long>(positive + negative));
  if (positive + negative <= 0)
    fatal_exit(ctx, "Demanda total = %lld: e preciso uma demanda total positiva para haver caminhoes.\n",
               static_cast<long long>(positive + negative));
}

void run_method(const run_settings& s, int32_t m, int32_t* current, float* fo, float** dist,
                const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                run_context& ctx) {
  const auto anneal = [&](float time_limit) {
    console_print(ctx, "Tecle enter para entrar no SIMULATED ANNEALING\n");
    simulated_annealing(time_limit, s.initial_temperature, s.cooling_factor,
                        s.moves_per_temperature, m, current, fo, dist, s.n, s.penalty_weight,
                        s.capacity, demand, fomin, best, t0, &ctx);
  };
  const auto search = [&] {
    console_print(ctx, "Tecle enter para entrar no BUSCA TABU\n");
    tabu_search(s.time_budget, s.no_improvement_limit, s.initial_tenure, m, current, fo, dist,
                s.n, s.penalty_weight, s.capacity, demand, fomin, best, t0, s.stall_limit,
                s.tenure_step, &ctx);
  };
  switch (s.method) {
    case 2:
      search();
      break;
    case 3:
      anneal(static_cast<float>(static_cast<double>(s.time_budget) * s.annealing_share));
      *fo = *fomin;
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
  const int32_t t0 = read_clock();
  outcome.seed = options.seed.value_or(run_seed(run));
  seed_generator(outcome.seed, ctx);

  // The built-in path reads the files into arrays of its own.  An instance
  // in memory is read in place: the searches take the matrix as float** but
  // never write through it, and the demands as const.
  run_storage own;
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

  check_demands(demand, s.n, s.capacity, s.penalty_weight, &ctx);
  const int32_t k = min_trucks(demand, s.n + 1, s.capacity);
  console_print(ctx, "\nMinimo de caminhoes = %d\n", k);

  const int32_t routes = options.routes.value_or(k);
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
  run_method(s, m, current, &fo, dist, demand, &fomin, best, t0, ctx);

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
  outcome.best.assign(best, best + m);
  return outcome;
}

void append_results_line(int32_t run, float fomin, double seconds, const run_context* ctx) {
  std::FILE* results = open_output_or_exit(results_file, "a+", ctx);
  std::fprintf(results, "%d\t  %f\t  %15.7f\n", run, static_cast<double>(fomin), seconds);
  std::fclose(results);
}

int run_program(const run_settings& s) {
  reset_file(results_file);
  for (int32_t run = s.first_run; run <= s.last_run; ++run) {
    run_context ctx;
    perform_run(s, run, {}, ctx);
  }
  return 0;
}
