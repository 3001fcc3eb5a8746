/*
 * Runs the tabu search one restart period at a time and checks between rounds whether the best
 * cost has fallen. The restart budget and the log flag in the shared context are changed for each
 * call and put back at the end. Enough rounds without progress lead to random swaps in the current
 * solution, from which the next round starts.
 */
#include "solve/choices/diversified_search.h"

#include "data/clock.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"
#include "tabu/tabu_search.h"

namespace cvrp::solve {

namespace {

bool has_two_values(int32_t m, const int32_t* v) {
  for (int32_t i = 2; i <= m - 2; ++i)
    if (v[i] != v[1]) return true;
  return false;
}

}  // namespace

void perturb_route_vector(int32_t m, int32_t* v, int32_t swaps, run_context& ctx) {
  // With equal values everywhere the redraw of p2 would never end. A swap only moves values, so
  // one check holds for all the swaps.
  if (m < 4 || !has_two_values(m, v)) return;
  for (int32_t s = 0; s < swaps; ++s) {
    const int32_t p1 = random_below(m - 2, ctx) + 1;
    int32_t p2 = random_below(m - 2, ctx) + 1;
    while (v[p1] == v[p2]) p2 = random_below(m - 2, ctx) + 1;
    swap_positions(p1, p2, v);
  }
}

void diversified_tabu_search(float time_limit, int32_t no_improvement_limit, int32_t initial_tenure,
                             int32_t m, int32_t* current, float* fo, float** dist, int32_t n,
                             int32_t penalty_weight, int32_t capacity, const int32_t* demand,
                             float* fomin, int32_t* best, int32_t t0, int32_t stall_limit,
                             int32_t tenure_step, int32_t stalled_rounds, int32_t swaps,
                             run_context& ctx) {
  const int64_t restart_budget = ctx.set.max_restarts;
  const bool continues = ctx.set.progress_log_continues;
  int64_t rounds = 0;
  int32_t stalled = 0;
  for (;;) {
    ctx.set.progress_log_continues = continues || rounds > 0;
    // Overwrites the caller's budget, which is why it was saved before the loop and is counted
    // here in rounds.
    ctx.set.max_restarts = 1;
    const float round_start_best = *fomin;
    const int64_t restarts_before = ctx.report.restarts_done;
    tabu_search(time_limit, no_improvement_limit, initial_tenure, m, current, fo, dist, n,
                penalty_weight, capacity, demand, fomin, best, t0, stall_limit, tenure_step, &ctx);
    // A round ends at a restart unless it was stopped or nothing was left
    // to search; either way the run ends with it.
    if (ctx.report.restarts_done == restarts_before) break;
    ++rounds;
    // A budget of 0 sets no limit on the rounds.
    if (restart_budget != 0 && rounds >= restart_budget) break;
    if (!(elapsed_ms(t0, read_clock()) * 0.001 < time_limit) || stop_requested(ctx)) break;
    if (*fomin < round_start_best) {
      stalled = 0;
      continue;  // the next round restarts from the new best
    }
    // With stalled_rounds = 3, two rounds without a new best go on unperturbed and the third leads
    // to the swaps. The stop tests come earlier, so the run does not end straight after a
    // perturbation.
    if (++stalled < stalled_rounds) continue;
    stalled = 0;
    perturb_route_vector(m, current, swaps, ctx);
    *fo = objective(m, dist, capacity, penalty_weight, current, demand);
  }
  ctx.set.max_restarts = restart_budget;
  ctx.set.progress_log_continues = continues;
}

}  // namespace cvrp::solve
