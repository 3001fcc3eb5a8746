#include "solve/runs/run_request.h"

#include "data/clock.h"
#include "data/fatal.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "solve/choices/diversified_search.h"
#include "solve/choices/savings_start.h"
#include "solve/choices/tuned_choices.h"
#include "solve/formats/sol_file.h"
#include "solve/setup/duration_bound.h"
#include "solve/setup/instance_checks.h"
#include "solve/setup/setup_notes.h"
#include "solve/setup/truck_counts.h"

#include <algorithm>

namespace cvrp::solve {

namespace {

// With a duration limit, the routes it may need beyond the demands: as
// many as a plan within both limits takes (a feasible solution has them),
// or the services' bound and a quarter more where no plan is made; 0
// without a limit.  A start from a file gets them too, as the run that
// wrote it had them.
int32_t routes_for_limits(const solve_instance& instance, int32_t k, int32_t by_total,
                          std::string* words) {
  const duration_routes by_duration = routes_for_duration(instance);
  if (by_duration.at_least == 0) return 0;
  const int32_t planned = by_duration.enough > 0
                              ? by_duration.enough
                              : by_duration.at_least + duration_route_slack(by_duration.at_least);
  const int32_t routes = std::max({k, by_total + route_slack(by_total), planned});
  *words = "K + " + std::to_string(routes - k) + ", empty routes allowed; " +
           (by_duration.enough > 0
                ? "a plan within the duration limit takes " + std::to_string(by_duration.enough)
                : "the duration limit needs at least " + std::to_string(by_duration.at_least));
  return routes;
}

// The routes of a tuned run and where they came from; k is the fewest
// trucks that the demands need (fewest_trucks), by_total the total demand's
// count of them (min_trucks).
int32_t tuned_routes(const solve_options& options, const solve_instance& instance, int32_t k,
                     int32_t by_total, std::string* words) {
  if (options.vehicles) {
    *words = "given";
    return *options.vehicles;
  }
  if (options.vehicles_min) {
    *words = "the minimum K";
    return k;
  }
  if (instance.vehicles > 0) {
    *words = "VEHICLES of the file";
    return instance.vehicles;
  }
  if (const int32_t routes = routes_for_limits(instance, k, by_total, words); routes > 0)
    return routes;
  // A starting solution keeps the routes of the run it came from: the
  // minimum unless --vehicles or VEHICLES say more, as the file's refusal says.
  if (!options.initial_file.empty()) {
    *words = "the minimum K, for a start from " + options.initial_file;
    return k;
  }
  if (instance.n < 2) {
    *words = "the minimum K, for one customer";
    return k;
  }
  // The slack is measured above the total demand's count of trucks: where
  // heavy customers raise K above it, K holds that need already (X-n670-k130:
  // K 129 against 126, and 136 routes end 0.56-0.67% above the best known
  // in 120 s, against 0.17-0.31% with the 133 of 126 + 7).
  const int32_t routes = std::max(k, by_total + route_slack(by_total));
  *words = "K + " + std::to_string(routes - k) + ", empty routes allowed";
  return routes;
}

}  // namespace

solve_run_request request_from(const solve_options& options, const solve_instance& instance) {
  solve_run_request r;
  r.settings = settings_from(options, instance.n, instance.capacity);
  r.run = options.run;
  r.seed = options.seed;
  r.max_cycles = options.max_cycles;
  r.max_restarts = options.max_restarts;
  r.folder = options.out_folder;
  r.quiet = options.quiet;
  r.tuned = !options.classic;
  const bool ils = r.settings.method == ils_method;
  if (options.penalty) {
    r.settings.penalty_weight = *options.penalty;
    r.penalty_words = "given";
  } else if (r.tuned) {
    const penalty_choice penalty = auto_penalty(instance, !ils);
    r.settings.penalty_weight = penalty.weight;
    r.penalty_words = penalty.words;
  }
  if (r.tuned && !ils) {
    r.diversify_after = diversify_after_restarts();
    r.perturbation_swaps = perturbation_swaps(instance.n);
  }
  // A move of the annealing exchanges two positions of different values;
  // one customer in one route leaves none, and the draw would never end.
  // A lone customer gains nothing from spare routes: only --vehicles or
  // VEHICLES give it more than one.
  const bool file_routes = r.tuned && !options.vehicles_min && instance.vehicles > 0;
  const int32_t planned = options.vehicles ? *options.vehicles
                          : file_routes    ? instance.vehicles
                                           : 1;
  if (r.settings.method != 2 && !ils && instance.n < 2 && planned < 2)
    throw run_failure("cvrp-solve: " + instance.name +
                      " has one customer and one route: the annealing has no two positions to "
                      "exchange (use --method tabu or --vehicles 2)");
  const double deadline = deadline_seconds(options, r.settings.time_budget);
  r.deadline_ms = deadline < 0 ? -1 : static_cast<int64_t>(deadline * 1000.0);

  check_demands_of(instance, r.settings);
  // The built-in program's K, the total demand over the capacity, is the
  // routes of a --classic run: its console and files stay cvrp's.  Every
  // other choice, and the minimum that the outputs report, take the fewest
  // trucks the demands need, at least that K: customers above half the
  // capacity need a truck each, however small the total.
  const int32_t classic_k = min_trucks(instance.demand.data(), instance.n + 1, instance.capacity);
  r.fewest_trucks = fewest_trucks(instance.demand, instance.capacity);
  r.routes = r.tuned
                 ? tuned_routes(options, instance, r.fewest_trucks, classic_k, &r.vehicles_words)
                 : options.vehicles;
  if (r.routes && *r.routes < r.fewest_trucks)
    throw run_failure("cvrp-solve: " + std::string(options.vehicles ? "--vehicles " : "VEHICLES ") +
                      std::to_string(*r.routes) + " is below " + std::to_string(r.fewest_trucks) +
                      ", the fewest trucks that the demands of " + instance.name + " need" +
                      (options.vehicles ? "" : " (use --vehicles min or a number)"));
  const int32_t routes = r.routes.value_or(classic_k);
  check_objective_range(instance, r.settings, routes);
  if (!options.initial_file.empty()) {
    r.initial = read_initial_solution(options.initial_file, instance.n, routes);
    r.initial_name = options.initial_file;
  } else if (r.tuned && !ils && starts_from_savings(instance.n)) {
    // Where the savings need more routes than the run has, the random
    // placement: on X-n670-k130 they need more than K + 7 = 137, and runs
    // that took theirs ended with 147 trucks, 8% above the best known; from
    // random placements 5-6%.
    std::vector<int32_t> start = savings_start(instance, routes);
    if (static_cast<int32_t>(start.size()) == instance.n + routes + 1) {
      r.initial = std::move(start);
      r.initial_name = "the savings of Clarke and Wright";
    }
  }
  if (ils) {
    const search_instance view = search_view(instance);
    r.search.neighbours = std::make_shared<const neighbour_lists>(make_neighbour_lists(
        view, options.granular > 0 ? options.granular : granular_for(instance.n, r.fewest_trucks),
        [&](int32_t done) {
          note_setup(options, instance.n,
                     "neighbour lists: " + std::to_string(done) + " of " +
                         std::to_string(instance.n) + " customers");
        }));
    note_setup(options, instance.n, "neighbour lists made");
    r.search.max_iterations = options.max_iterations;
    r.search.from_start = !r.initial.empty();
    r.search.setup_notes = options.setup_notes;
    r.search.fewest_routes = r.fewest_trucks;
  }
  return r;
}

solve_run_result perform_solve_run(const solve_instance& instance,
                                   const solve_run_request& request) {
  run_context ctx;
  ctx.given.console = request.quiet ? nullptr : request.console;
  ctx.given.folder = request.folder;
  ctx.given.failures = failure_mode::raise;
  std::string file_failure;  // the run's file failures are deferred, reported by the caller
  ctx.given.file_failure = &file_failure;
  ctx.set.max_cycles = request.max_cycles;
  ctx.set.max_restarts = request.max_restarts;
  ctx.given.progress = request.progress;
  ctx.given.stop = request.stop;
  ctx.given.interrupt = request.interrupt;
  ctx.set.deadline_ms = request.deadline_ms;
  ctx.given.distances = instance.fast_distances.get();

  const run_instance view = run_view(instance);
  run_options options;
  options.instance = &view;
  options.seed = request.seed;
  options.append_results = true;
  options.routes = request.routes;
  if (!request.initial.empty()) options.initial = request.initial.data();
  if (request.diversify_after > 0)
    options.tabu = [&request](const run_settings& s, int32_t m, int32_t* current, float* fo,
                              float** dist, const int32_t* demand, float* fomin, int32_t* best,
                              int32_t t0, run_context& c) {
      diversified_tabu_search(s.time_budget, s.no_improvement_limit, s.initial_tenure, m, current,
                              fo, dist, s.n, s.penalty_weight, s.capacity, demand, fomin, best, t0,
                              s.stall_limit, s.tenure_step, request.diversify_after,
                              request.perturbation_swaps, c);
    };

  int64_t descents = 0;  // ils alone counts them
  solve_run_result result;
  if (request.settings.method == ils_method) {
    // Its budgets count the set-up before the run too, as a stopwatch does.
    const auto now = static_cast<uint32_t>(read_clock());  // the readings wrap at 2^32
    const auto t0 = static_cast<int32_t>(now - static_cast<uint32_t>(request.setup_ms));
    result.outcome = perform_route_run(search_view(instance), request.search, request.settings,
                                       request.run, options, t0, ctx, &descents);
  } else {
    result.outcome = perform_run(request.settings, request.run, options, ctx);
  }
  result.first_feasible_seconds = ctx.report.first_feasible_seconds;
  result.work = {ctx.report.moves_done, ctx.report.cycles_done, ctx.report.iterations_done,
                 ctx.report.restarts_done, descents};
  result.deadline_reached = ctx.report.deadline_reached;
  result.interrupted = ctx.report.ended_early && !ctx.report.deadline_reached &&
                       ctx.given.interrupt != nullptr && ctx.given.interrupt->load();
  result.console_error = ctx.report.console_error;
  result.file_failure = file_failure;
  result.excess =
      capacity_excess(static_cast<int32_t>(result.outcome.best.size()), instance.capacity,
                      result.outcome.best.data(), instance.demand.data());
  result.length = route_length(instance, result.outcome.best);
  result.duration_excess = routes_duration_excess(instance, result.outcome.best);
  if (request.fewest_trucks > 0) result.outcome.min_trucks = request.fewest_trucks;
  return result;
}

}  // namespace cvrp::solve
