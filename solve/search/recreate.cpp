#include "solve/search/recreate.h"

#include <algorithm>
#include <limits>

namespace cvrp::solve {

namespace {

struct place {
  double cost = std::numeric_limits<double>::infinity();
  int32_t r = -1, p = -1;  // insert between node[p] and node[p + 1] of route r
  bool worsens = false;    // it raises the route's penalty
};

// Prices c between positions p and p + 1 of route r, keeping the cheaper.
void try_place(const search_instance& inst, const solution& s, int32_t c, int32_t r, int32_t p,
               const cost_evaluator& costs, place& best) {
  const route_data& rd = s.routes[r];
  const int32_t a = rd.node[p], b = rd.node[p + 1];
  const double detour = detour_via(inst, a, c, b);
  const int32_t load = rd.total_load(), customers = rd.size();
  const double change =
      costs.penalty_change({0, load, customers}, {detour, load + inst.demand[c], customers + 1},
                           [&] { return rd.length(); });
  const double cost = detour + change;
  if (cost < best.cost) best = {cost, r, p, change > 0};
}

// Every place of route r when it has room for c, or when no place is known
// yet, each skipped by a blink once one is.
void try_places_with_room(const search_instance& inst, const solution& s, int32_t c, int32_t r,
                          const cost_evaluator& costs, double blink_rate, random_source& rng,
                          place& best) {
  const route_data& rd = s.routes[r];
  // Without room: c's demand does not fit, or its service alone would run
  // the route over its duration limit.
  const route_summary as_if_free{rd.length(), rd.total_load() + inst.demand[c], rd.size() + 1};
  if (best.r >= 0 && !costs.fits(as_if_free)) return;
  for (int32_t p = 0; p <= rd.size(); ++p) {
    if (best.r < 0 || rng.unit() >= blink_rate) try_place(inst, s, c, r, p, costs, best);
  }
}

// The routes of the neighbours of c's neighbours, each once, by number.
void near_routes(const neighbour_lists& nb, const solution& s, int32_t c, std::vector<char>& seen,
                 std::vector<int32_t>& nearby) {
  nearby.clear();
  seen.resize(s.routes.size(), 0);
  const int32_t* list = nb.of(c);
  for (int32_t q = 0; q < nb.k; ++q) {
    const int32_t* next = nb.of(list[q]);
    for (int32_t w = 0; w < nb.k; ++w) {
      const int32_t r = s.route_of[next[w]];
      if (r < 0 || seen[r]) continue;
      seen[r] = 1;
      nearby.push_back(r);
    }
  }
  for (const int32_t r : nearby) seen[r] = 0;
  std::sort(nearby.begin(), nearby.end());
}

// The cheapest place of c by distance + penalties, as recreate_greedy
// looks for it; empty routes are looked at only when `open_empty`.
place cheapest_place(const search_instance& inst, const neighbour_lists& nb, const solution& s,
                     int32_t c, const cost_evaluator& costs, double blink_rate, bool open_empty,
                     random_source& rng, std::vector<char>& seen, std::vector<int32_t>& nearby) {
  const int32_t routes = static_cast<int32_t>(s.routes.size());
  place best;
  const int32_t* list = nb.of(c);
  for (int32_t q = 0; q < nb.k; ++q) {
    const int32_t v = list[q], r = s.route_of[v];
    if (r < 0) continue;
    // Both sides of the neighbour, each skipped by a blink now and then.
    if (rng.unit() >= blink_rate) try_place(inst, s, c, r, s.pos_of[v] - 1, costs, best);
    if (rng.unit() >= blink_rate) try_place(inst, s, c, r, s.pos_of[v], costs, best);
  }
  if (const int32_t r = first_empty_route(s); open_empty && r >= 0)
    try_place(inst, s, c, r, 0, costs, best);
  if ((best.r < 0 || best.worsens) && inst.n > largest_whole_scan) {
    // Too many routes to scan for each customer: those that the neighbours
    // of c's neighbours are in.
    near_routes(nb, s, c, seen, nearby);
    for (const int32_t r : nearby)
      try_places_with_room(inst, s, c, r, costs, blink_rate, rng, best);
  } else if (best.r < 0 || best.worsens) {
    // Nothing near fits: every place of every route with room for c, the
    // blinks kept (a route without room cannot beat an overloading place
    // near c by much, and scanning them all costs O(n) a customer).
    for (int32_t r = 0; r < routes; ++r)
      if (open_empty || s.routes[r].size() > 0)
        try_places_with_room(inst, s, c, r, costs, blink_rate, rng, best);
  }
  if (best.r < 0) {
    // No route near c and none empty: every route after all.
    for (int32_t r = 0; r < routes; ++r)
      if (open_empty || s.routes[r].size() > 0)
        try_places_with_room(inst, s, c, r, costs, blink_rate, rng, best);
  }
  return best;
}

void insert_at(const search_instance& inst, solution& s, int32_t c, const place& at, int64_t& clock,
               std::vector<int32_t>& touched, std::vector<int32_t>& nodes) {
  const route_data& rd = s.routes[at.r];
  touched.push_back(c);
  if (rd.node[at.p] != 0) touched.push_back(rd.node[at.p]);
  if (rd.node[at.p + 1] != 0) touched.push_back(rd.node[at.p + 1]);
  nodes.assign(rd.node.begin() + 1, rd.node.begin() + 1 + at.p);
  nodes.push_back(c);
  nodes.insert(nodes.end(), rd.node.begin() + 1 + at.p, rd.node.end() - 1);
  set_route(inst, s, at.r, nodes, ++clock);
}

}  // namespace

void order_for_insertion(const search_instance& inst, std::vector<int32_t>& customers,
                         random_source& rng) {
  const int32_t kind = rng.below(11);
  for (size_t i = customers.size(); i > 1; --i) {
    std::swap(customers[i - 1], customers[rng.below(static_cast<int32_t>(i))]);
  }
  if (kind < 4) return;
  auto depot_leg = [&](int32_t c) { return leg(inst, 0, c) + leg(inst, c, 0); };
  if (kind < 8) {
    std::stable_sort(customers.begin(), customers.end(),
                     [&](int32_t a, int32_t b) { return inst.demand[a] > inst.demand[b]; });
  } else if (kind < 10) {
    std::stable_sort(customers.begin(), customers.end(),
                     [&](int32_t a, int32_t b) { return depot_leg(a) > depot_leg(b); });
  } else {
    std::stable_sort(customers.begin(), customers.end(),
                     [&](int32_t a, int32_t b) { return depot_leg(a) < depot_leg(b); });
  }
}

bool recreate_greedy(const search_instance& inst, const neighbour_lists& nb, solution& s,
                     const std::vector<int32_t>& customers, const cost_evaluator& costs,
                     double blink_rate, random_source& rng, int64_t& clock,
                     std::vector<int32_t>& touched, const std::function<bool()>& must_stop) {
  std::vector<int32_t> nodes, nearby;
  std::vector<char> seen;
  size_t inserted = 0;
  for (const int32_t c : customers) {
    if ((++inserted & 15) == 0 && must_stop && must_stop()) return false;
    const place best = cheapest_place(inst, nb, s, c, costs, blink_rate, true, rng, seen, nearby);
    insert_at(inst, s, c, best, clock, touched, nodes);
  }
  return true;
}

void recreate_within_room(const search_instance& inst, const neighbour_lists& nb, solution& s,
                          const std::vector<int32_t>& customers, const cost_evaluator& costs,
                          double blink_rate, random_source& rng, int64_t& clock,
                          std::vector<int32_t>& touched, std::vector<int32_t>& left_out) {
  std::vector<int32_t> nodes, nearby;
  std::vector<char> seen;
  for (const int32_t c : customers) {
    const place best = cheapest_place(inst, nb, s, c, costs, blink_rate, false, rng, seen, nearby);
    if (best.r < 0 || best.worsens) {
      left_out.push_back(c);
      continue;
    }
    insert_at(inst, s, c, best, clock, touched, nodes);
  }
}

}  // namespace cvrp::solve
