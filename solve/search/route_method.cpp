#include "solve/search/route_method.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

#include "data/clock.h"
#include "data/console.h"
#include "data/output_files.h"
#include "model/invariants.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"
#include "report/final_report.h"
#include "solve/search/route_search.h"

namespace cvrp::solve {

namespace {

constexpr const char* progress_log = "fo_BT.out";

// As the set-up's notes (solve/setup/setup_notes.h), which this layer is below.
constexpr int32_t smallest_noted_start = 100000;

double run_seconds(int32_t t0) { return elapsed_ms(t0, read_clock()) * 0.001; }

}  // namespace

float vector_distance(const search_instance& instance, int32_t m, const int32_t* v) {
  float s = 0.0f;
  for (int32_t i = 1; i <= m - 1; ++i) s = s + leg_value(instance, v[i - 1], v[i]);
  return s;
}

float vector_objective(const search_instance& instance, int32_t m, const int32_t* v,
                       int32_t penalty_weight) {
  // In 64 bits: a random placement of many customers overloads by more
  // than 32-bit penalties hold.  Where they fit, the same value.
  const int64_t penalty =
      static_cast<int64_t>(capacity_excess(m, instance.capacity, v, instance.demand)) *
      penalty_weight;
  const float distance = vector_distance(instance, m, v);
  double total = static_cast<double>(penalty) + static_cast<double>(distance);
  // A duration above the limit costs as much a unit as a unit of overload.
  if (instance.limits.duration_limited())
    total += penalty_weight * route_vector_duration_excess(instance, std::span(v, m));
  return static_cast<float>(total);
}

void run_route_search(const search_instance& instance, const route_method& method,
                      const run_settings& s, int32_t m, int32_t* current, float* fo, float* fomin,
                      int32_t* best, int32_t t0, run_context& ctx, int64_t* descents) {
  // The objective so far before the phase, so that a display never reads
  // the phase with no objective beside it.
  if (ctx.given.progress != nullptr) {
    ctx.given.progress->fomin.store(*fomin, std::memory_order_relaxed);
    ctx.given.progress->phase.store(search_phase::routes);
  }
  reset_file(progress_log, &ctx);

  search_settings settings;
  settings.routes = m - s.n - 1;
  // The run's generator, seeded from the run's seed, seeds the search's own.
  settings.seed = static_cast<uint32_t>(ctx.given.generator());
  // --time 0 ends ils at its first checkpoint, as it ends every method,
  // --max-iterations or not: the start and its descent alone.
  settings.time_budget = static_cast<double>(s.time_budget);
  settings.max_iterations = s.time_budget > 0 ? method.max_iterations : 0;
  settings.penalty_weight = s.penalty_weight;
  settings.fewest_routes = method.fewest_routes;

  // The objective as the run reports it: the single-precision sum in vector
  // order, plus the penalty, as objective() gives it for any vector.
  const auto objective_of = [&](const std::vector<int32_t>& v) {
    return vector_objective(instance, m, v.data(), s.penalty_weight);
  };
  int64_t iteration = 0;
  search_callbacks callbacks;
  callbacks.elapsed = [t0] { return run_seconds(t0); };
  callbacks.must_stop = [&ctx, t0] { return run_must_end(ctx, t0); };
  callbacks.iteration_done = [&ctx, &iteration](int64_t done) {
    iteration = done;
    if (ctx.given.progress != nullptr)
      ctx.given.progress->iterations.store(done, std::memory_order_relaxed);
  };
  callbacks.new_best = [&](double seconds, const std::vector<int32_t>& v) {
    if (static_cast<int32_t>(v.size()) != m) return;
    const float value = objective_of(v);
    ctx.report.best_seconds = seconds;
    if (ctx.report.first_feasible_seconds < 0) ctx.report.first_feasible_seconds = seconds;
    append_progress(progress_log, static_cast<float>(seconds), value, &iteration, &ctx);
    console_print(ctx, "new best: objective %f at iteration %lld\n", static_cast<double>(value),
                  static_cast<long long>(iteration));
    if (ctx.given.progress != nullptr)
      ctx.given.progress->fomin.store(value, std::memory_order_relaxed);
  };

  if (method.setup_notes && s.n >= smallest_noted_start)
    callbacks.start_made = [t0, &settings, &instance](const char* start, int32_t used,
                                                      bool feasible) {
      const char* fault = instance.limits.duration_limited() ? "infeasible" : "overloaded";
      std::fprintf(stderr, "cvrp-solve: set-up: %s: %d of %d routes, %s (%.1f s)\n", start, used,
                   settings.routes, feasible ? "feasible" : fault, run_seconds(t0));
    };

  std::vector<int32_t> start;
  if (method.from_start) start.assign(current, current + m);
  const search_outcome outcome =
      route_search(instance, *method.neighbours, settings, start, callbacks);

  if (static_cast<int32_t>(outcome.best.size()) == m) {
    std::copy(outcome.best.begin(), outcome.best.end(), best);
    std::copy(outcome.best.begin(), outcome.best.end(), current);
    *fomin = *fo = objective_of(outcome.best);
    if (ctx.given.progress != nullptr)
      ctx.given.progress->fomin.store(*fomin, std::memory_order_relaxed);
  }
  ctx.report.iterations_done += outcome.iterations;
  ctx.report.moves_done += outcome.moves_evaluated;
  if (outcome.best_seconds > 0) ctx.report.best_seconds = outcome.best_seconds;
  *descents = outcome.descents;
}

run_outcome perform_route_run(const search_instance& instance, const route_method& method,
                              const run_settings& s, int32_t run, const run_options& options,
                              int32_t t0, run_context& ctx, int64_t* descents) {
  run_outcome outcome;
  outcome.seed = options.seed.value_or(run_seed(run));
  seed_generator(outcome.seed, ctx);
  const int32_t* demand = instance.demand;
  check_demands(demand, s.n, s.capacity, 0, &ctx);  // loads in 32 bits, penalties in 64
  const int32_t k = min_trucks(demand, s.n + 1, s.capacity);
  console_print(ctx, "\nMinimo de caminhoes = %d\n", k);

  // The range of the sums was checked with the instance (no matrix here to
  // take each node's longest leg from).
  const int32_t routes = options.routes.value_or(k);
  const int32_t m = s.n + routes + 1;
  std::vector<int32_t> current(static_cast<size_t>(m), 0), best(static_cast<size_t>(m), 0);
  if (options.initial == nullptr) {
    // The random placement, as every run makes it: it also draws the
    // generator to where the search's seed is taken.
    build_initial_solution(m, current.data(), s.n, best.data(), ctx);
  } else {
    std::copy(options.initial, options.initial + m, current.begin());
    std::copy(options.initial, options.initial + m, best.begin());
  }
  CVRP_ASSERT(route_vector_holds(m, current.data(), s.n));

  float fo = vector_objective(instance, m, current.data(), s.penalty_weight);
  float fomin = fo;
  console_print(ctx, "Fo = %f\n", static_cast<double>(fo));
  console_print(ctx, "Digite a sua escolha para rodar o programa \n\n");
  console_print(ctx, "Digite 1 para usar o SIMULATED ANNEALING\n");
  console_print(ctx, "Digite 2 para usar o BUSCA TABU\n");
  console_print(ctx, "Digite 3 para usar o Hibrido\n");
  run_route_search(instance, method, s, m, current.data(), &fo, &fomin, best.data(), t0, ctx,
                   descents);

  const int32_t end = read_clock();
  const float distance = vector_distance(instance, m, best.data());
  write_final_report_of(fomin, distance, demand, s.n, s.capacity, best.data(), m, &ctx);
  const double seconds = elapsed_ms(t0, end) * 0.001;
  console_print(ctx, "Tempo de execucao do Programa = %15.7f\n\n", seconds);
  if (options.append_results) append_results_line(run, fomin, seconds, &ctx);

  outcome.fomin = fomin;
  outcome.distance = distance;
  outcome.min_trucks = k;
  outcome.routes = routes;
  outcome.trucks_used = count_used_trucks(m, best.data());
  outcome.seconds = seconds;
  outcome.best_seconds = ctx.report.best_seconds;
  outcome.best = std::move(best);
  return outcome;
}

}  // namespace cvrp::solve
