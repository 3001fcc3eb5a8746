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

void check_demands(const int32_t* demand, int32_t n, int32_t capacity, int32_t penalty_weight) {
  // Loads are sums of demands and the penalty is an excess times
  // penalty_weight, all in 32 bits: bound them by the demands' own sums.
  // The largest excess is that of one route holding every positive demand.
  int64_t positive = 0;
  int64_t negative = 0;
  for (int32_t node = 1; node <= n; ++node) (demand[node] > 0 ? positive : negative) += demand[node];
  const int64_t largest_excess = positive > capacity ? positive - capacity : 0;
  if (positive > INT32_MAX || negative < INT32_MIN ||
      largest_excess * penalty_weight > INT32_MAX)
    fatal_exit("As demandas somam %lld: grandes demais para as cargas e a penalidade em 32 bits.\n",
               static_cast<long long>(positive + negative));
  if (positive + negative <= 0)
    fatal_exit("Demanda total = %lld: e preciso uma demanda total positiva para haver caminhoes.\n",
               static_cast<long long>(positive + negative));
}

void run_method(const run_settings& s, int32_t m, int32_t* current, float* fo, float** dist,
                const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                search_controls* controls) {
  const auto anneal = [&](float time_limit) {
    console_print("Tecle enter para entrar no SIMULATED ANNEALING\n");
    simulated_annealing(time_limit, s.initial_temperature, s.cooling_factor,
                        s.moves_per_temperature, m, current, fo, dist, s.n, s.penalty_weight,
                        s.capacity, demand, fomin, best, t0, controls);
  };
  const auto search = [&] {
    console_print("Tecle enter para entrar no BUSCA TABU\n");
    tabu_search(s.time_budget, s.no_improvement_limit, s.initial_tenure, m, current, fo, dist,
                s.n, s.penalty_weight, s.capacity, demand, fomin, best, t0, s.stall_limit,
                s.tenure_step, controls);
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

run_outcome perform_run(const run_settings& s, int32_t run, const run_options& options) {
  run_outcome outcome;
  const int32_t t0 = read_clock();
  outcome.seed = options.seed.value_or(run_seed(run));
  seed_generator(outcome.seed);

  // The built-in path reads the files into arrays of its own.  An instance
  // in memory is read in place: the searches take the matrix as float** but
  // never write through it, and the demands as const.
  float** own_dist = nullptr;
  int32_t* own_demand = nullptr;
  if (options.instance == nullptr) {
    own_dist = alloc_matrix(s.n + 1, s.n + 1);
    zero_matrix(own_dist, s.n + 1, s.n + 1);
    read_distances("distancia.dat", own_dist, s.n);
    own_demand = alloc_vector(s.n + 1);
    zero_vector(own_demand, s.n + 1);
    read_demands("demanda.dat", own_demand, s.n);
  }
  float** dist = own_dist != nullptr ? own_dist : const_cast<float**>(options.instance->dist);
  const int32_t* demand = own_demand != nullptr ? own_demand : options.instance->demand;

  check_demands(demand, s.n, s.capacity, s.penalty_weight);
  const int32_t k = min_trucks(demand, s.n + 1, s.capacity);
  console_print("\nMinimo de caminhoes = %d\n", k);

  const int32_t routes = options.routes.value_or(k);
  const int32_t m = s.n + routes + 1;
  int32_t* current = alloc_vector(m);
  int32_t* best = alloc_vector(m);
  zero_vector(current, m);
  zero_vector(best, m);
  if (options.initial == nullptr) {
    build_initial_solution(m, current, s.n, best);
  } else {
    for (int32_t i = 0; i < m; ++i) current[i] = best[i] = options.initial[i];
  }
  CVRP_ASSERT(route_vector_holds(m, current, s.n));
  CVRP_ASSERT(route_vector_holds(m, best, s.n));

  float fo = objective(m, dist, s.capacity, s.penalty_weight, current, demand);
  float fomin = fo;
  console_print("Fo = %f\n", static_cast<double>(fo));

  console_print("Digite a sua escolha para rodar o programa \n\n");
  console_print("Digite 1 para usar o SIMULATED ANNEALING\n");
  console_print("Digite 2 para usar o BUSCA TABU\n");
  console_print("Digite 3 para usar o Hibrido\n");
  run_method(s, m, current, &fo, dist, demand, &fomin, best, t0, options.controls);

  const int32_t end = read_clock();
  write_final_report(fomin, demand, s.n, s.capacity, best, dist, m);
  const double seconds = elapsed_ms(t0, end) * 0.001;
  console_print("Tempo de execucao do Programa = %15.7f\n\n", seconds);

  if (options.append_results) append_results_line(run, fomin, seconds);

  outcome.fomin = fomin;
  outcome.distance = total_distance(m, dist, best);
  outcome.min_trucks = k;
  outcome.routes = routes;
  outcome.trucks_used = count_used_trucks(m, best);
  outcome.seconds = seconds;
  outcome.best.assign(best, best + m);

  if (own_dist != nullptr) free_matrix(own_dist, s.n + 1);
  if (own_demand != nullptr) free_vector(own_demand);
  free_vector(current);
  free_vector(best);
  return outcome;
}

void append_results_line(int32_t run, float fomin, double seconds) {
  std::FILE* results = open_output_or_exit(results_file, "a+");
  std::fprintf(results, "%d\t  %f\t  %15.7f\n", run, static_cast<double>(fomin), seconds);
  std::fclose(results);
}

int run_program(const run_settings& s) {
  reset_file(results_file);
  for (int32_t run = s.first_run; run <= s.last_run; ++run) perform_run(s, run);
  return 0;
}
