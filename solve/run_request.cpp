#include "solve/run_request.h"

#include "data/fatal.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "solve/sol_file.h"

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
  if (!options.vehicles && options.initial_file.empty()) return r;

  run_context checks;
  checks.failures = failure_mode::raise;
  check_demands(instance.demand.data(), instance.n, instance.capacity, r.settings.penalty_weight,
                &checks);
  const int32_t k = min_trucks(instance.demand.data(), instance.n + 1, instance.capacity);
  if (options.vehicles && *options.vehicles < k)
    throw run_failure("cvrp-solve: --vehicles " + std::to_string(*options.vehicles) +
                      " is below " + std::to_string(k) + ", the fewest trucks that the demands of " +
                      instance.name + " need");
  r.routes = options.vehicles;
  if (!options.initial_file.empty()) {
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
  ctx.distances = instance.fast_distances.get();

  const run_instance view = run_view(instance);
  run_options options;
  options.instance = &view;
  options.seed = request.seed;
  options.append_results = true;
  options.routes = request.routes;
  if (!request.initial.empty()) options.initial = request.initial.data();

  solve_run_result result;
  result.outcome = perform_run(request.settings, request.run, options, ctx);
  result.work = {ctx.moves_done, ctx.cycles_done, ctx.iterations_done, ctx.restarts_done};
  result.excess =
      capacity_excess(static_cast<int32_t>(result.outcome.best.size()), instance.capacity,
                      result.outcome.best.data(), instance.demand.data());
  result.length = route_length(instance, result.outcome.best);
  return result;
}
