#include "solve/search/route_elimination.h"

#include "solve/search/recreate.h"
#include "solve/search/ruin.h"

namespace cvrp::solve {

namespace {

// The route with a customer and the least load (the first of equals), or -1.
int32_t lightest_route(const solution& s) {
  int32_t lightest = -1;
  for (int32_t r = 0; r < static_cast<int32_t>(s.routes.size()); ++r) {
    if (s.routes[r].size() == 0) continue;
    if (lightest < 0 || s.routes[r].total_load() < s.routes[lightest].total_load()) lightest = r;
  }
  return lightest;
}

int64_t total_absences(const std::vector<int64_t>& absences, const std::vector<int32_t>& aside) {
  int64_t total = 0;
  for (const int32_t c : aside) total += absences[c];
  return total;
}

}  // namespace

int32_t routes_by_total_demand(const search_instance& inst) {
  int64_t total = 0;
  for (int32_t c = 1; c <= inst.n; ++c) total += inst.demand[c];
  return static_cast<int32_t>((total + inst.capacity - 1) / inst.capacity);
}

bool eliminate_route(const search_instance& inst, const neighbour_lists& nb, solution& s,
                     const elimination_settings& settings, const cost_evaluator& costs,
                     random_source& rng, int64_t& clock, int64_t& iterations,
                     const std::function<bool()>& must_stop) {
  const int32_t emptied = lightest_route(s);
  if (emptied < 0) return false;
  // `trial` is ruined and recreated; `kept` is the last accepted state, to
  // undo a rejected iteration in its changed routes.
  solution trial = s;
  std::vector<int32_t> aside(trial.routes[emptied].node.begin() + 1,
                             trial.routes[emptied].node.end() - 1);
  for (const int32_t c : aside) trial.route_of[c] = -1;
  set_route(inst, trial, emptied, {}, ++clock);
  clear_dirty(trial);
  solution kept = trial;
  // The routes that differ from s: the emptied one and those of accepted iterations.
  std::vector<char> differs(s.routes.size(), 0);
  std::vector<int32_t> changed{emptied};
  differs[emptied] = 1;
  // How many iterations each customer spent aside: the customers that are
  // hard to place weigh more, so that trading them for easy ones is progress.
  std::vector<int64_t> absences(static_cast<size_t>(inst.n + 1), 0);
  std::vector<int32_t> removed, touched, left_out;
  for (int64_t done = 0; done < settings.max_iterations && !aside.empty(); ++done) {
    if (must_stop && must_stop()) return false;
    ++iterations;
    removed.clear();
    touched.clear();
    left_out.clear();
    // Strings cut near a customer aside, to make room where it belongs.
    const int32_t seed = aside[rng.below(static_cast<int32_t>(aside.size()))];
    ruin_strings(inst, nb, trial, seed, settings.average_removed, settings.max_string_length,
                 settings.long_string_share, rng, clock, removed, touched);
    removed.insert(removed.end(), aside.begin(), aside.end());
    order_for_insertion(inst, removed, rng);
    recreate_within_room(inst, nb, trial, removed, costs, settings.blink_rate, rng, clock, touched,
                         left_out);
    for (const int32_t c : left_out) ++absences[c];
    const bool better = left_out.size() < aside.size() ||
                        total_absences(absences, left_out) < total_absences(absences, aside);
    if (better) {
      copy_routes(trial, kept, trial.dirty);
      for (const int32_t r : trial.dirty) {
        if (differs[r]) continue;
        differs[r] = 1;
        changed.push_back(r);
      }
      aside.swap(left_out);
    } else {
      copy_routes(kept, trial, trial.dirty);
    }
    // Copies place the customers of their routes only: those aside are in none.
    for (const int32_t c : aside) trial.route_of[c] = kept.route_of[c] = -1;
    clear_dirty(trial);
  }
  if (!aside.empty()) return false;
  copy_routes(trial, s, changed);
  for (const int32_t r : changed) {
    if (s.is_dirty[r]) continue;
    s.is_dirty[r] = 1;
    s.dirty.push_back(r);
  }
  return true;
}

}  // namespace cvrp::solve
