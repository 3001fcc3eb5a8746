// The driver loop: a start, its descent, then ruin, recreate and descent of
// a candidate, accepted over the current solution by annealing, the best
// feasible kept, until the budget (time or iterations) is spent.
#include "solve/search/route_search.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "solve/routes/local_search.h"
#include "solve/search/annealing_schedule.h"
#include "solve/search/penalty_control.h"
#include "solve/search/recreate.h"
#include "solve/search/repair.h"
#include "solve/search/route_elimination.h"
#include "solve/search/ruin.h"
#include "solve/search/sweep_start.h"

namespace cvrp::solve {

namespace {

// The best feasible solution and, while there is none, the least bad one,
// kept as routes: a new best copies only the routes where it differs from
// the one before, those the current solution changed since (`stale`) and
// the candidate's own.
struct best_record {
  solution routes;
  bool held = false;  // `routes` holds a solution
  std::vector<int32_t> stale;
  std::vector<char> is_stale;
  double length = std::numeric_limits<double>::infinity();     // feasible: its length
  double least_bad = std::numeric_limits<double>::infinity();  // infeasible: distance + W x faults
  bool feasible = false;
  double seconds = 0;
  // The report of a new best costs O(n) (its route vector): above this many
  // customers, one every `report_period` seconds, the last one at the end.
  bool report_due = false;
  double reported_at = -std::numeric_limits<double>::infinity();
};

constexpr double report_period = 0.1;

// How far a solution is from feasible: its load above the capacity and its
// routes' durations above the limit.
struct faults {
  int64_t overload = 0;
  double duration_excess = 0;
  bool none() const { return overload == 0 && duration_excess == 0; }
};

// Marks the routes of `changed` as differing between the current solution
// and the best.
void mark_stale(best_record& best, const std::vector<int32_t>& changed) {
  for (const int32_t r : changed) {
    if (best.is_stale[r]) continue;
    best.is_stale[r] = 1;
    best.stale.push_back(r);
  }
}

void keep(best_record& best, const solution& s) {
  if (!best.held) {
    best.routes = s;
    best.held = true;
    best.is_stale.assign(s.routes.size(), 0);
  } else {
    mark_stale(best, s.dirty);
    copy_routes(s, best.routes, best.stale);
  }
  for (const int32_t r : best.stale) best.is_stale[r] = 0;
  best.stale.clear();
}

void report(best_record& best, int32_t routes, const search_callbacks& callbacks) {
  best.report_due = false;
  if (callbacks.new_best) callbacks.new_best(best.seconds, to_route_vector(best.routes, routes));
}

// Keeps s when it beats the record; a new best feasible one is reported.
// True when s was kept.
bool note(best_record& best, const solution& s, double length, const faults& f,
          const search_settings& settings, int32_t routes, double seconds,
          const search_callbacks& callbacks) {
  if (f.none()) {
    if (best.feasible && length >= best.length - 1e-9) return false;
    best.feasible = true;
    best.length = length;
    keep(best, s);
    best.seconds = seconds;
    best.report_due = true;
    if (static_cast<int32_t>(s.route_of.size()) - 1 <= largest_whole_scan ||
        seconds >= best.reported_at + report_period) {
      best.reported_at = seconds;
      report(best, routes, callbacks);
    }
    return true;
  }
  if (best.feasible) return false;
  const double bad = length + static_cast<double>(settings.penalty_weight) *
                                  (static_cast<double>(f.overload) + f.duration_excess);
  if (bad >= best.least_bad) return false;
  best.least_bad = bad;
  keep(best, s);
  best.seconds = seconds;
  return true;
}

// The run's answer: its best solution, reported if its report is due.
void give_answer(const search_instance& inst, best_record& best, int32_t routes,
                 const search_callbacks& callbacks, search_outcome& out) {
  if (best.report_due) report(best, routes, callbacks);
  out.best = to_route_vector(best.routes, routes);
  out.distance = route_vector_length(inst, out.best);
  out.feasible = best.feasible;
  out.best_seconds = best.seconds;
}

// The change of the total length from `from` to `to`, which differ only in
// the routes `changed`.
double length_change(const solution& from, const solution& to,
                     const std::vector<int32_t>& changed) {
  double change = 0;
  for (const int32_t r : changed) change += to.routes[r].length() - from.routes[r].length();
  return change;
}

// Routes with a customer.
int32_t used_routes(const solution& s) {
  return static_cast<int32_t>(s.routes.size() - s.empty.size());
}

// One run's state, handed to each of its phases.
struct ils_run {
  const search_instance& inst;
  const neighbour_lists& nb;
  const search_settings& settings;
  const search_callbacks& callbacks;
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Above largest_whole_scan customers the start is a sweep, a descent may
  // take minutes and the search ends early enough to write its answer.
  const bool large;
  const bool few_ruins;  // from settings.few_ruins_from customers
  // A descent ends with the time budget too: from a start of many
  // customers it can take longer than the budget.  (--time 0 is the start
  // and its whole descent, except for a large instance, where the descent
  // alone takes minutes: there it is the sweep.)
  const bool timed;
  // A large instance's search ends before its budget by the time its answer
  // takes to be written (its route vectors, the report, the .sol and JSON
  // files), so that the command ends within the budget: about 1 us a
  // customer, measured at 1,000,000.
  const double search_end;
  const std::function<bool()> must_stop;
  random_source rng;
  local_search ls;
  search_outcome out;
  solution current;  // the solution accepted last
  const int32_t routes;
  penalty_control penalty;           // of the load above capacity
  penalty_control duration_penalty;  // of the duration above the limit
  const annealing_schedule schedule;
  solution candidate;  // the current solution ruined, recreated and descended
  // The totals of the current solution, kept as it changes (and summed
  // afresh now and then, so that rounding does not drift).
  double current_length = 0;
  faults current_faults;
  std::vector<int32_t> removed, touched;
  best_record best;
  const int32_t fewest_routes;  // that the demands need
  // Once the current solution uses the fewest routes, no candidate with a
  // route more is accepted (search_settings::keep_fewest_routes_up_to).
  const bool keeps_fewest_routes;

  ils_run(const search_instance& inst_, const neighbour_lists& nb_,
          const search_settings& settings_, const std::vector<int32_t>& initial,
          const search_callbacks& callbacks_)
      : inst(inst_),
        nb(nb_),
        settings(settings_),
        callbacks(callbacks_),
        large(inst.n > largest_whole_scan),
        few_ruins(inst.n >= settings.few_ruins_from),
        timed(settings.max_iterations <= 0 && (settings.time_budget > 0 || large)),
        search_end(settings.time_budget - (large ? 1e-6 * inst.n : 0.0)),
        must_stop([this] { return interrupted() || (timed && elapsed() >= search_end); }),
        rng(settings.seed),
        ls(make_local_search(inst.n)),
        current(initial.empty() ? make_empty_solution(inst.n, settings.routes)
                                : from_route_vector(inst, initial, settings.routes)),
        routes(static_cast<int32_t>(current.routes.size())),
        penalty(first_penalty_control(inst, settings.feasible_target, settings.penalty_period)),
        duration_penalty(
            first_duration_control(inst, settings.feasible_target, settings.penalty_period)),
        schedule(scaled_schedule(settings.start_temperature, settings.end_temperature,
                                 few_ruins ? settings.cooled_by : 1.0, inst, nb)),
        fewest_routes(settings.fewest_routes > 0 ? settings.fewest_routes
                                                 : routes_by_total_demand(inst)),
        keeps_fewest_routes(few_ruins && fewest_routes <= settings.keep_fewest_routes_up_to) {
    ls.whole_routes = settings.wake_whole_routes;
    ls.listers = settings.wake_listers;
    ls.swap_star = settings.swap_star;
    ls.check_gains = settings.check_gains;
    ls.near_gaps = large || inst.n >= settings.near_gaps_from;
    ls.ejections = inst.n >= settings.ejections_from;
    ls.longest_swap =
        few_ruins && inst.n <= int64_t{settings.long_swaps_up_to} * fewest_routes ? 3 : 2;
  }
  ils_run(const ils_run&) = delete;  // must_stop refers to this run
  ils_run& operator=(const ils_run&) = delete;

  // Seconds of run time so far.
  double elapsed() const {
    if (callbacks.elapsed) return callbacks.elapsed();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  bool interrupted() const { return callbacks.must_stop && callbacks.must_stop(); }
  // Offers s, of that length and those faults, to the record of the best; true when kept.
  bool offer_best(const solution& s, double length, const faults& f, double seconds) {
    return note(best, s, length, f, settings, routes, seconds, callbacks);
  }
  // The penalties now, and the strictest, which keep within the limits
  // wherever a move can (the start's insertion and descent).
  cost_evaluator costs() const { return {inst, penalty.weight, duration_penalty.weight}; }
  cost_evaluator strictest() const { return {inst, penalty.highest, duration_penalty.highest}; }
  faults faults_of(const solution& s) const {
    return {total_overload(s, inst.capacity), total_duration_excess(s, inst.limits)};
  }
};

// The answer of a run that the budget or an interruption ended before its
// first descent.
search_outcome stopped_answer(ils_run& run) {
  give_answer(run.inst, run.best, run.routes, run.callbacks, run.out);
  run.out.stopped = true;
  return run.out;
}

// A large instance's first answer when no start is given, feasible at once:
// its customers swept into routes.  The answer of a run stopped before the
// descent from the insertion start gives a better one.  (Measured on
// 15,000-100,000 customers: after their descents the sweep ends 13-31%
// above the insertion, its routes long petals no move joins up.)  False
// when the budget ends the run there, with the sweep its answer.
bool sweep_first(ils_run& run) {
  solution swept = make_empty_solution(run.inst.n, run.settings.routes);
  const std::vector<std::vector<int32_t>> swept_routes = sweep_routes(run.inst, run.routes);
  if (swept_routes.empty()) return true;
  for (size_t r = 0; r < swept_routes.size(); ++r)
    set_route(run.inst, swept, static_cast<int32_t>(r), swept_routes[r], ++run.ls.clock);
  if (run.callbacks.start_made)
    run.callbacks.start_made("sweep", static_cast<int32_t>(swept_routes.size()),
                             is_feasible(swept));
  run.offer_best(swept, total_length(swept), run.faults_of(swept), run.elapsed());
  if (run.must_stop()) return false;  // no time for more: the sweep is the answer
  // The insertion start shares no route with it.
  std::vector<int32_t> all(static_cast<size_t>(run.routes));
  for (int32_t r = 0; r < run.routes; ++r) all[r] = r;
  mark_stale(run.best, all);
  return true;
}

// The start when none is given: every customer inserted greedily, biggest
// demands first, within capacity where they fit.  False when the budget
// ended it (at a million customers it takes half a minute): the sweep
// answers then.
bool insert_every_customer(ils_run& run) {
  for (int32_t c = 1; c <= run.inst.n; ++c) run.removed.push_back(c);
  std::stable_sort(run.removed.begin(), run.removed.end(),
                   [&](int32_t a, int32_t b) { return run.inst.demand[a] > run.inst.demand[b]; });
  const bool whole = recreate_greedy(run.inst, run.nb, run.current, run.removed, run.strictest(), 0,
                                     run.rng, run.ls.clock, run.touched,
                                     run.best.feasible ? run.must_stop : std::function<bool()>{});
  if (whole && run.callbacks.start_made)
    run.callbacks.start_made("insertion start",
                             run.routes - static_cast<int32_t>(run.current.empty.size()),
                             is_feasible(run.current));
  return whole;
}

// The current solution after a descent of it: counted, its totals summed
// afresh and offered to the best.  Where it is not the best, the best
// differs from it in the routes the descent changed.
void settle_current(ils_run& run) {
  ++run.out.descents;
  run.current_length = total_length(run.current);
  run.current_faults = run.faults_of(run.current);
  if (!run.offer_best(run.current, run.current_length, run.current_faults, run.elapsed()) &&
      run.best.held)
    mark_stale(run.best, run.current.dirty);
  clear_dirty(run.current);
}

// The start's descent, which keeps within capacity where it can, so that
// even a run stopped at its first checkpoint answers with a feasible plan.
// Above largest_whole_scan customers it takes minutes: under a time budget
// its solution is noted once a second while it is feasible.  False when the
// budget or an interruption ended it.
bool descend_from_start(ils_run& run) {
  double noted_at = run.elapsed();
  const std::function<bool()> stop_or_note = [&] {
    if (run.timed && run.large && is_feasible(run.current) && run.elapsed() >= noted_at + 1) {
      noted_at = run.elapsed();
      run.offer_best(run.current, total_length(run.current), {}, noted_at);
    }
    return run.must_stop();
  };
  wake_all(run.ls, run.current);
  const bool running =
      descend(run.inst, run.nb, run.current, run.strictest(), run.ls, run.rng, stop_or_note);
  settle_current(run);
  return running;
}

// While the current solution is feasible and uses more routes than the
// demands need, its lightest route emptied into the others
// (route_elimination.h), each success followed by a descent from the
// routes it changed; all within a share of the budget.  (Where the routes
// are full the start's descent leaves a truck more than needed: on 4,000
// and 7,000 customers of 87 and 58 a route, filled to 98.5% and 99.9%,
// every run began with one too many.  The annealing closed it after up to
// 280 s, or never: 2 of 8 runs of 300 s kept it and ended 1.6% above the
// best known, against 0.7-1.1%.  Emptying it takes one or two iterations;
// the eight runs then ended 0.64-0.99%.)  False when the budget or an
// interruption ended a descent.
bool eliminate_spare_routes(ils_run& run) {
  const search_settings& settings = run.settings;
  if (!run.few_ruins || settings.elimination_share <= 0 || !is_feasible(run.current)) return true;
  if (used_routes(run.current) <= run.fewest_routes) return true;
  const bool by_iterations = settings.max_iterations > 0;
  if (!by_iterations && settings.time_budget <= 0) return true;
  elimination_settings es;
  es.average_removed = settings.average_removed;
  es.max_string_length = settings.max_string_length;
  es.long_string_share = settings.long_string_share;
  es.blink_rate = settings.blink_rate;
  es.max_iterations =
      by_iterations ? static_cast<int64_t>(settings.elimination_share * settings.max_iterations)
                    : std::numeric_limits<int64_t>::max();
  const double until = run.elapsed() + settings.elimination_share * settings.time_budget;
  const std::function<bool()> stop = [&] {
    return run.must_stop() || (settings.time_budget > 0 && run.elapsed() >= until);
  };
  while (used_routes(run.current) > run.fewest_routes && es.max_iterations > 0) {
    const int64_t before = run.out.iterations;
    const bool emptied = eliminate_route(run.inst, run.nb, run.current, es, run.strictest(),
                                         run.rng, run.ls.clock, run.out.iterations, stop);
    es.max_iterations -= run.out.iterations - before;
    if (!emptied) return true;
    for (const int32_t r : run.current.dirty) wake_route(run.ls, run.nb, run.current, r);
    const bool running =
        descend(run.inst, run.nb, run.current, run.strictest(), run.ls, run.rng, run.must_stop);
    settle_current(run);
    if (!running) return false;
  }
  return true;
}

// How far the run is through its budget, in [0, 1); none once it is spent.
// The schedule follows the iterations when they are the budget; a time
// budget beside them still ends the run, as it ends every method.
std::optional<double> budget_progress(const ils_run& run) {
  const search_settings& settings = run.settings;
  const bool by_iterations = settings.max_iterations > 0;
  if (!by_iterations && settings.time_budget <= 0) return {};  // a budget of 0: the start alone
  const double time_used =
      by_iterations && settings.time_budget <= 0 ? 0.0 : run.elapsed() / settings.time_budget;
  const double progress =
      by_iterations ? static_cast<double>(run.out.iterations) / settings.max_iterations : time_used;
  if (!(progress < 1) || !(time_used < 1)) return {};
  if (run.large && settings.time_budget > 0 && run.elapsed() >= run.search_end) return {};
  return progress;
}

// While nothing feasible is known, the infeasible routes a descent left:
// moves to far routes with room, then a descent from what they changed.  (Not later:
// it costs O(n) a customer, and the search may cross overload.)  False when
// the descent was ended.
bool repair_candidate(ils_run& run) {
  run.touched.clear();
  if (repair_infeasible(run.inst, run.candidate, run.ls.clock, run.touched) == 0) return true;
  for (const int32_t c : run.touched) wake_near(run.ls, run.nb, c);
  return descend(run.inst, run.nb, run.candidate, run.costs(), run.ls, run.rng, run.must_stop);
}

// The candidate: strings ruined, put back, and a descent from the changes
// (and the repair while nothing feasible is known).  False when the descent
// was ended.
bool make_candidate(ils_run& run) {
  solution& candidate = run.candidate;
  run.removed.clear();
  run.touched.clear();
  ruin_strings(run.inst, run.nb, candidate, ruin_seed(candidate, run.rng),
               run.settings.average_removed, run.settings.max_string_length,
               run.settings.long_string_share, run.rng, run.ls.clock, run.removed, run.touched);
  order_for_insertion(run.inst, run.removed, run.rng);
  recreate_greedy(run.inst, run.nb, candidate, run.removed, run.costs(), run.settings.blink_rate,
                  run.rng, run.ls.clock, run.touched);
  if (run.ls.whole_routes) {
    for (const int32_t r : candidate.dirty) wake_route(run.ls, run.nb, candidate, r);
  } else {
    for (const int32_t c : run.touched) wake_near(run.ls, run.nb, c);
  }
  bool running = descend(run.inst, run.nb, candidate, run.costs(), run.ls, run.rng, run.must_stop);
  if (running && !run.best.feasible && !is_feasible(candidate)) running = repair_candidate(run);
  return running;
}

// The faults at the penalties' weights now.
double weighed(const ils_run& run, const faults& f) {
  const double load_part = run.penalty.weight * static_cast<double>(f.overload);
  if (!run.inst.limits.duration_limited()) return load_part;
  return load_part + run.duration_penalty.weight * f.duration_excess;
}

// The candidate after its descent: kept if it is a new best, counted by the
// penalties' weights, and accepted over the current solution by the
// annealing at temperature t (else undone).
void judge_candidate(ils_run& run, double t) {
  solution& candidate = run.candidate;
  // The candidate differs from the current solution only in its dirty routes.
  const double length = run.current_length + length_change(run.current, candidate, candidate.dirty);
  const faults f = run.faults_of(candidate);
  const bool kept = run.offer_best(candidate, length, f, run.elapsed());
  const double target = penalty_target(run.best.feasible, run.settings.feasible_target);
  run.penalty.target = target;
  record_candidate(run.penalty, f.overload == 0);
  if (run.inst.limits.duration_limited()) {
    run.duration_penalty.target = target;
    record_candidate(run.duration_penalty, f.duration_excess == 0);
  }
  const double cost = length + weighed(run, f);
  const double now = run.current_length + weighed(run, run.current_faults);
  const bool grows = f.overload > run.current_faults.overload ||
                     f.duration_excess > run.current_faults.duration_excess;
  const bool opens = run.keeps_fewest_routes && used_routes(run.current) <= run.fewest_routes &&
                     used_routes(candidate) > used_routes(run.current);
  const bool accepted =
      (run.settings.overload_may_grow || !grows) && !opens && accept(cost, now, t, run.rng);
  // The current solution now differs from the best where the candidate
  // did from it, when either became the candidate.
  if (accepted || kept) mark_stale(run.best, candidate.dirty);
  if (accepted) {
    copy_routes(candidate, run.current, candidate.dirty);
    run.current_length = length;
    run.current_faults = f;
  } else {
    copy_routes(run.current, candidate, candidate.dirty);
  }
  clear_dirty(candidate);
  if (run.out.iterations % 1024 == 0) run.current_length = total_length(run.current);
}

// One iteration of ruin and recreate at temperature t.  False when its
// descent was ended.
bool ruin_and_recreate(ils_run& run, double t) {
  const bool running = make_candidate(run);
  ++run.out.iterations;
  ++run.out.descents;
  if (run.callbacks.iteration_done) run.callbacks.iteration_done(run.out.iterations);
  judge_candidate(run, t);
  return running;
}

}  // namespace

search_outcome route_search(const search_instance& inst, const neighbour_lists& nb,
                            const search_settings& settings, const std::vector<int32_t>& initial,
                            const search_callbacks& callbacks) {
  ils_run run(inst, nb, settings, initial, callbacks);
  if (initial.empty() && run.large && !sweep_first(run)) return stopped_answer(run);
  if (initial.empty() && run.current.empty.size() == run.current.routes.size() &&
      !insert_every_customer(run))
    return stopped_answer(run);
  clear_dirty(run.current);
  bool running = descend_from_start(run) && eliminate_spare_routes(run);
  run.candidate = run.current;
  while (running) {
    if (run.interrupted()) {
      running = false;
      break;
    }
    const std::optional<double> progress = budget_progress(run);
    if (!progress) break;
    running = ruin_and_recreate(run, temperature(run.schedule, *progress));
  }
  give_answer(inst, run.best, run.routes, callbacks, run.out);
  run.out.moves_evaluated = run.ls.moves_evaluated;
  run.out.stopped = !running;
  return run.out;
}

}  // namespace cvrp::solve
