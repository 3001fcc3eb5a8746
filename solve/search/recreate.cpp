#include "solve/search/recreate.h"

#include <algorithm>
#include <limits>

namespace cvrp::solve {

namespace {

struct place {
  double cost = std::numeric_limits<double>::infinity();
  int32_t r = -1, p = -1;  // insert between node[p] and node[p + 1] of route r
  bool overloads = false;
};

// Prices c between positions p and p + 1 of route r, keeping the cheaper.
void try_place(const search_instance& inst, const solution& s, int32_t c, int32_t r, int32_t p,
               double weight, place& best) {
  const route_data& rd = s.routes[r];
  const int32_t a = rd.node[p], b = rd.node[p + 1];
  const int32_t load = rd.total_load(), grown = load + inst.demand[c];
  const int32_t over = std::max(0, grown - inst.capacity) - std::max(0, load - inst.capacity);
  const double cost = leg(inst, a, c) + leg(inst, c, b) - leg(inst, a, b) + weight * over;
  if (cost < best.cost) best = {cost, r, p, over > 0};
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

void recreate_greedy(const search_instance& inst, const neighbour_lists& nb, solution& s,
                     const std::vector<int32_t>& customers, double weight, double blink_rate,
                     random_source& rng, int64_t& clock, std::vector<int32_t>& touched) {
  std::vector<int32_t> nodes;
  const int32_t routes = static_cast<int32_t>(s.routes.size());
  for (const int32_t c : customers) {
    place best;
    const int32_t* list = nb.of(c);
    for (int32_t q = 0; q < nb.k; ++q) {
      const int32_t v = list[q], r = s.route_of[v];
      if (r < 0) continue;
      // Both sides of the neighbour, each skipped by a blink now and then.
      if (rng.unit() >= blink_rate) try_place(inst, s, c, r, s.pos_of[v] - 1, weight, best);
      if (rng.unit() >= blink_rate) try_place(inst, s, c, r, s.pos_of[v], weight, best);
    }
    if (const int32_t r = first_empty_route(s); r >= 0) try_place(inst, s, c, r, 0, weight, best);
    if (best.r < 0 || best.overloads) {
      // Nothing near fits: every place of every route with room for c, the
      // blinks kept (a route without room cannot beat an overloading place
      // near c by much, and scanning them all costs O(n) a customer).
      for (int32_t r = 0; r < routes; ++r) {
        const route_data& rd = s.routes[r];
        if (best.r >= 0 && rd.total_load() + inst.demand[c] > inst.capacity) continue;
        for (int32_t p = 0; p <= rd.size(); ++p) {
          if (best.r < 0 || rng.unit() >= blink_rate) try_place(inst, s, c, r, p, weight, best);
        }
      }
    }
    const route_data& rd = s.routes[best.r];
    touched.push_back(c);
    if (rd.node[best.p] != 0) touched.push_back(rd.node[best.p]);
    if (rd.node[best.p + 1] != 0) touched.push_back(rd.node[best.p + 1]);
    nodes.assign(rd.node.begin() + 1, rd.node.begin() + 1 + best.p);
    nodes.push_back(c);
    nodes.insert(nodes.end(), rd.node.begin() + 1 + best.p, rd.node.end() - 1);
    set_route(inst, s, best.r, nodes, ++clock);
  }
}

}  // namespace cvrp::solve
