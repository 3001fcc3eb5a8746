/*
 * Turns the command line's options and a loaded instance into a run request, and carries such a
 * request out. The first function settles the budgets and refuses too low a route count before it
 * reads a starting solution. The second spreads the request over a run_context and a run_options,
 * calls perform_run, and reads the work counts and end flags back from that same context.
 */
#include "solve/run_request.h"

#include "data/fatal.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "solve/instance_checks.h"
#include "solve/sol_file.h"

#include <algorithm>

solve_run_request request_from(const solve_options& options, const solve_instance& instance) {
  solve_run_request r;
  r.settings = settings_from(options, instance.n, instance.capacity);
  r.run = options.run;
  r.seed = options.seed;
  r.max_cycles = options.max_cycles;
  r.max_restarts = options.max_restarts;
  r.folder = options.out_folder;
  r.quiet = options.quiet;
  // A move of the annealing exchanges two positions of different values;
  // one customer in one route leaves none, and the draw would never end.
  if (r.settings.method != 2 && instance.n < 2 && options.vehicles.value_or(1) < 2)
    throw run_failure("cvrp-solve: " + instance.name +
                      " has one customer and one route: the annealing has no two positions to "
                      "exchange (use --method tabu or --vehicles 2)");
  const double deadline = deadline_seconds(options, r.settings.time_budget);
  // A negative deadline becomes -1; other values are cut to whole milliseconds, so 2.5 seconds
  // gives 2500.
  r.deadline_ms = deadline < 0 ? -1 : static_cast<int64_t>(deadline * 1000.0);

  check_demands_of(instance, r.settings);
  const int32_t k = min_trucks(instance.demand.data(), instance.n + 1, instance.capacity);
  // The range is checked for the larger route count: with k = 4, --vehicles 6 checks 6, and
  // without the option it checks 4.
  check_objective_range(instance, r.settings, std::max(k, options.vehicles.value_or(k)));
  if (options.vehicles && *options.vehicles < k)
    throw run_failure("cvrp-solve: --vehicles " + std::to_string(*options.vehicles) +
                      " is below " + std::to_string(k) + ", the fewest trucks that the demands of " +
                      instance.name + " need");
  r.routes = options.vehicles;
  if (!options.initial_file.empty()) {
    // The route count passed here is at least k, because a smaller --vehicles has already thrown.
    r.initial =
        read_initial_solution(options.initial_file, instance.n, options.vehicles.value_or(k));
    r.initial_name = options.initial_file;
  }
  return r;
}

solve_run_result perform_solve_run(const solve_instance& instance,
                                   const solve_run_request& request) {
  run_context ctx;
  ctx.console = request.quiet ? nullptr : request.console;
  ctx.folder = request.folder;
  ctx.failures = failure_mode::raise;
  ctx.max_cycles = request.max_cycles;
  ctx.max_restarts = request.max_restarts;
  ctx.progress = request.progress;
  ctx.stop = request.stop;
  ctx.interrupt = request.interrupt;
  ctx.deadline_ms = request.deadline_ms;
  ctx.distances = instance.fast_distances.get();

  // Must live until perform_run returns, as options holds only its address.
  const run_instance view = run_view(instance);
  run_options options;
  options.instance = &view;
  options.seed = request.seed;
  options.append_results = true;
  options.routes = request.routes;
  // Borrowed from the request's vector, which must stay unchanged during the run.
  if (!request.initial.empty()) options.initial = request.initial.data();

  solve_run_result result;
  result.outcome = perform_run(request.settings, request.run, options, ctx);
  result.work = {ctx.moves_done, ctx.cycles_done, ctx.iterations_done, ctx.restarts_done};
  result.deadline_reached = ctx.deadline_reached;
  // An end put down to the deadline, or one through ctx.stop while the interrupt flag is down,
  // does not count as interrupted.
  result.interrupted =
      ctx.ended_early && !ctx.deadline_reached && ctx.interrupt != nullptr && ctx.interrupt->load();
  result.console_error = ctx.console_error;
  result.excess =
      capacity_excess(static_cast<int32_t>(result.outcome.best.size()), instance.capacity,
                      result.outcome.best.data(), instance.demand.data());
  result.length = route_length(instance, result.outcome.best);
  return result;
}
