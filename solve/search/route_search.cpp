// The driver loop: a start, its descent, then ruin, recreate and descent of
// a candidate, accepted over the current solution by annealing, the best
// feasible kept, until the budget (time or iterations) is spent.
#include "solve/search/route_search.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "solve/routes/local_search.h"
#include "solve/search/annealing_schedule.h"
#include "solve/search/penalty_control.h"
#include "solve/search/recreate.h"
#include "solve/search/repair.h"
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
  double length = std::numeric_limits<double>::infinity();  // feasible: its length
  double least_bad =
      std::numeric_limits<double>::infinity();  // infeasible: distance + W x overload
  bool feasible = false;
  double seconds = 0;
  // The report of a new best costs O(n) (its route vector): above this many
  // customers, one every `report_period` seconds, the last one at the end.
  bool report_due = false;
  double reported_at = -std::numeric_limits<double>::infinity();
};

constexpr double report_period = 0.1;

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
bool note(best_record& best, const solution& s, double length, int64_t overload,
          const search_settings& settings, int32_t routes, double seconds,
          const search_callbacks& callbacks) {
  if (overload == 0) {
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
  const double bad = length + static_cast<double>(settings.penalty_weight) * overload;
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

// Where the ruin starts: while some route is overloaded, half the time a
// customer of one of them, so the strings cut there can go where room is;
// else 0 (a customer drawn by the ruin).
int32_t ruin_seed(const solution& s, random_source& rng) {
  if (rng.unit() < 0.5) return 0;
  int32_t overloaded = 0, chosen = -1;
  for (const int32_t r : s.overloaded) {
    // One pass, each overloaded route kept with chance 1 / (its rank): a uniform choice.
    if (rng.below(++overloaded) == 0) chosen = r;
  }
  if (chosen < 0) return 0;
  const route_data& rd = s.routes[chosen];
  return rd.node[1 + rng.below(rd.size())];
}

}  // namespace

search_outcome route_search(const search_instance& inst, const neighbour_lists& nb,
                            const search_settings& settings, const std::vector<int32_t>& initial,
                            const search_callbacks& callbacks) {
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    if (callbacks.elapsed) return callbacks.elapsed();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  // A descent ends with the time budget too: from a start of many
  // customers it can take longer than the budget.  (--time 0 is the start
  // and its whole descent, except above largest_whole_scan customers,
  // where the descent alone takes minutes: there it is the sweep.)
  const bool large = inst.n > largest_whole_scan;
  const bool timed = settings.max_iterations <= 0 && (settings.time_budget > 0 || large);
  // A large instance's search ends before its budget by the time its answer
  // takes to be written (its route vectors, the report, the .sol and JSON
  // files), so that the command ends within the budget: about 1 us a
  // customer, measured at 1,000,000.
  const double search_end = settings.time_budget - (large ? 1e-6 * inst.n : 0.0);
  const std::function<bool()> must_stop = [&] {
    if (callbacks.must_stop && callbacks.must_stop()) return true;
    return timed && elapsed() >= search_end;
  };
  random_source rng(settings.seed);
  local_search ls = make_local_search(inst.n);
  search_outcome out;

  solution current = initial.empty() ? make_empty_solution(inst.n, settings.routes)
                                     : from_route_vector(inst, initial, settings.routes);
  const int32_t routes = static_cast<int32_t>(current.routes.size());
  penalty_control penalty =
      first_penalty_control(inst, settings.feasible_target, settings.penalty_period);

  std::vector<int32_t> removed, touched;
  ls.whole_routes = settings.wake_whole_routes;
  ls.listers = settings.wake_listers;
  ls.swap_star = settings.swap_star;
  ls.near_gaps = large;
  best_record best;
  if (initial.empty() && large) {
    // Feasible at once: the answer of a run stopped before the descent
    // from the insertion start below gives a better one.  (Measured on
    // 15,000-100,000 customers: after their descents the sweep ends 13-31%
    // above the insertion, its routes long petals no move joins up.)
    solution swept = make_empty_solution(inst.n, settings.routes);
    const std::vector<std::vector<int32_t>> swept_routes = sweep_routes(inst, routes);
    for (size_t r = 0; r < swept_routes.size(); ++r)
      set_route(inst, swept, static_cast<int32_t>(r), swept_routes[r], ++ls.clock);
    if (!swept_routes.empty()) {
      if (callbacks.start_made)
        callbacks.start_made("sweep", static_cast<int32_t>(swept_routes.size()), true);
      note(best, swept, total_length(swept), 0, settings, routes, elapsed(), callbacks);
      if (must_stop()) {  // no time for more: the sweep is the answer
        give_answer(inst, best, routes, callbacks, out);
        out.stopped = true;
        return out;
      }
      // The insertion start shares no route with it.
      std::vector<int32_t> all(static_cast<size_t>(routes));
      for (int32_t r = 0; r < routes; ++r) all[r] = r;
      mark_stale(best, all);
    }
  }
  // False when the budget ended the insertion start of a large instance
  // (it takes half a minute at a million customers): the sweep answers.
  bool start_whole = true;
  if (initial.empty() && current.empty.size() == current.routes.size()) {
    // The start: every customer inserted greedily, biggest demands first.
    for (int32_t c = 1; c <= inst.n; ++c) removed.push_back(c);
    std::stable_sort(removed.begin(), removed.end(),
                     [&](int32_t a, int32_t b) { return inst.demand[a] > inst.demand[b]; });
    start_whole = recreate_greedy(inst, nb, current, removed, penalty.highest, 0, rng, ls.clock,
                                  touched, best.feasible ? must_stop : std::function<bool()>{});
    if (start_whole && callbacks.start_made)
      callbacks.start_made("insertion start", routes - static_cast<int32_t>(current.empty.size()),
                           current.overloaded.empty());
  }
  clear_dirty(current);
  // The start and its descent keep within capacity where they can, so that
  // even a run stopped at its first checkpoint answers with a feasible plan.
  // Above largest_whole_scan customers the descent takes minutes: under a
  // time budget its solution is noted once a second while it is feasible.
  double noted_at = elapsed();
  const std::function<bool()> first_stop = [&] {
    if (timed && large && current.overloaded.empty() && elapsed() >= noted_at + 1) {
      noted_at = elapsed();
      note(best, current, total_length(current), 0, settings, routes, noted_at, callbacks);
    }
    return must_stop();
  };
  if (!start_whole) {
    give_answer(inst, best, routes, callbacks, out);
    out.stopped = true;
    return out;
  }
  wake_all(ls, current);
  bool running = descend(inst, nb, current, penalty.highest, ls, rng, first_stop);
  ++out.descents;
  // The totals of the current solution, kept as it changes (and summed
  // afresh now and then, so that rounding does not drift).
  double current_length = total_length(current);
  int64_t current_overload = total_overload(current, inst.capacity);
  // Where the descent's end is not the best, the best differs from it in
  // the routes the descent changed.
  if (!note(best, current, current_length, current_overload, settings, routes, elapsed(),
            callbacks) &&
      best.held)
    mark_stale(best, current.dirty);
  clear_dirty(current);

  const annealing_schedule schedule =
      scaled_schedule(settings.start_temperature, settings.end_temperature, inst, nb);
  solution candidate = current;
  while (running) {
    if (callbacks.must_stop && callbacks.must_stop()) {
      running = false;
      break;
    }
    // The schedule follows the iterations when they are the budget; a time
    // budget beside them still ends the run, as it ends every method.
    const bool by_iterations = settings.max_iterations > 0;
    if (!by_iterations && settings.time_budget <= 0) break;  // a budget of 0: the start alone
    const double time_used =
        by_iterations && settings.time_budget <= 0 ? 0.0 : elapsed() / settings.time_budget;
    const double progress =
        by_iterations ? static_cast<double>(out.iterations) / settings.max_iterations : time_used;
    if (!(progress < 1) || !(time_used < 1)) break;
    if (large && settings.time_budget > 0 && elapsed() >= search_end) break;
    const double t = temperature(schedule, progress);

    removed.clear();
    touched.clear();
    ruin_strings(inst, nb, candidate, ruin_seed(candidate, rng), settings.average_removed,
                 settings.max_string_length, rng, ls.clock, removed, touched);
    order_for_insertion(inst, removed, rng);
    recreate_greedy(inst, nb, candidate, removed, penalty.weight, settings.blink_rate, rng,
                    ls.clock, touched);
    if (ls.whole_routes) {
      for (const int32_t r : candidate.dirty) wake_route(ls, nb, candidate, r);
    } else {
      for (const int32_t c : touched) wake_near(ls, nb, c);
    }
    running = descend(inst, nb, candidate, penalty.weight, ls, rng, must_stop);
    if (running && !best.feasible && total_overload(candidate, inst.capacity) > 0) {
      // While nothing feasible is known, the overload the descent left: moves
      // to far routes with room, then a descent from what they changed.  (Not
      // later: it costs O(n) a customer, and the search may cross overload.)
      touched.clear();
      if (repair_overload(inst, candidate, ls.clock, touched) > 0) {
        for (const int32_t c : touched) wake_near(ls, nb, c);
        running = descend(inst, nb, candidate, penalty.weight, ls, rng, must_stop);
      }
    }
    ++out.iterations;
    ++out.descents;
    if (callbacks.iteration_done) callbacks.iteration_done(out.iterations);

    // The candidate differs from the current solution only in its dirty routes.
    const double length = current_length + length_change(current, candidate, candidate.dirty);
    const int64_t overload = total_overload(candidate, inst.capacity);
    const bool kept =
        note(best, candidate, length, overload, settings, routes, elapsed(), callbacks);
    // Until something feasible is found, feasibility is all the target.
    penalty.target = best.feasible ? settings.feasible_target : 1.0;
    record_candidate(penalty, overload == 0);
    const double cost = length + penalty.weight * static_cast<double>(overload);
    const double now = current_length + penalty.weight * static_cast<double>(current_overload);
    const bool accepted = accept(cost, now, t, rng);
    // The current solution now differs from the best where the candidate
    // did from it, when either became the candidate.
    if (accepted || kept) mark_stale(best, candidate.dirty);
    if (accepted) {
      copy_routes(candidate, current, candidate.dirty);
      current_length = length;
      current_overload = overload;
    } else {
      copy_routes(current, candidate, candidate.dirty);
    }
    clear_dirty(candidate);
    if (out.iterations % 1024 == 0) current_length = total_length(current);
  }
  give_answer(inst, best, routes, callbacks, out);
  out.moves_evaluated = ls.moves_evaluated;
  out.stopped = !running;
  return out;
}

}  // namespace cvrp::solve
