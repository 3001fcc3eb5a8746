#include "solve/search/route_method.h"

#include <algorithm>
#include <vector>

#include "data/clock.h"
#include "data/console.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "solve/search/route_search.h"

namespace cvrp::solve {

namespace {

constexpr const char* progress_log = "fo_BT.out";

double run_seconds(int32_t t0) { return elapsed_ms(t0, read_clock()) * 0.001; }

}  // namespace

void run_route_search(const route_method& method, const run_settings& s, int32_t m,
                      int32_t* current, float* fo, float** dist, const int32_t* demand,
                      float* fomin, int32_t* best, int32_t t0, run_context& ctx,
                      int64_t* descents) {
  // The objective so far before the phase, so that a display never reads
  // the phase with no objective beside it.
  if (ctx.given.progress != nullptr) {
    ctx.given.progress->fomin.store(*fomin, std::memory_order_relaxed);
    ctx.given.progress->phase.store(search_phase::routes);
  }
  reset_file(progress_log, &ctx);

  const search_instance instance{s.n, dist, demand, s.capacity};
  search_settings settings;
  settings.routes = m - s.n - 1;
  // The run's generator, seeded from the run's seed, seeds the search's own.
  settings.seed = static_cast<uint32_t>(ctx.given.generator());
  // --time 0 ends ils at its first checkpoint, as it ends every method,
  // --max-iterations or not: the start and its descent alone.
  settings.time_budget = static_cast<double>(s.time_budget);
  settings.max_iterations = s.time_budget > 0 ? method.max_iterations : 0;
  settings.penalty_weight = s.penalty_weight;

  // The objective as the run reports it: the single-precision sum in vector
  // order, plus the penalty, as objective() gives it for any vector.
  const auto objective_of = [&](const std::vector<int32_t>& v) {
    return objective(m, dist, s.capacity, s.penalty_weight, v.data(), demand);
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
    append_progress(progress_log, static_cast<float>(seconds), value, &iteration, &ctx);
    console_print(ctx, "new best: objective %f at iteration %lld\n", static_cast<double>(value),
                  static_cast<long long>(iteration));
    if (ctx.given.progress != nullptr)
      ctx.given.progress->fomin.store(value, std::memory_order_relaxed);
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

}  // namespace cvrp::solve
