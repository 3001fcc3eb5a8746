#include "solve/search/repair.h"

#include <cstddef>
#include <limits>

namespace cvrp::solve {

namespace {

struct relocation {
  double cost = std::numeric_limits<double>::infinity();
  int32_t c = 0, to = -1, gap = -1;  // c goes between node[gap] and node[gap + 1] of route `to`
};

// The cheapest move of customer at position p of route r to a route with
// room, which it leaves within both limits.
void best_relocation(const search_instance& inst, const cost_evaluator& limits, const solution& s,
                     int32_t r, int32_t p, relocation& best) {
  const route_data& from = s.routes[r];
  const int32_t c = from.node[p], a = from.node[p - 1], b = from.node[p + 1];
  const double gain = detour_via(inst, a, c, b);
  for (size_t t = 0; t < s.routes.size(); ++t) {
    const route_data& to = s.routes[t];
    const route_summary grown{to.length(), to.total_load() + inst.demand[c], to.size() + 1};
    if (static_cast<int32_t>(t) == r || !limits.fits(grown)) continue;
    for (int32_t g = 0; g <= to.size(); ++g) {
      const int32_t x = to.node[g], y = to.node[g + 1];
      const double detour = detour_via(inst, x, c, y);
      if (!limits.fits({grown.length + detour, grown.load, grown.customers})) continue;
      const double cost = detour - gain;
      if (cost < best.cost) best = {cost, c, static_cast<int32_t>(t), g};
    }
  }
}

}  // namespace

int32_t repair_infeasible(const search_instance& inst, solution& s, int64_t& clock,
                          std::vector<int32_t>& touched) {
  const cost_evaluator limits(inst, 1, 1);  // only its limits are asked
  int32_t moves = 0;
  std::vector<int32_t> nodes;
  for (;;) {
    relocation best;
    for (const int32_t r : s.infeasible) {
      for (int32_t p = 1; p <= s.routes[r].size(); ++p)
        best_relocation(inst, limits, s, r, p, best);
    }
    // Each move leaves one customer fewer in infeasible routes; the cap
    // holds where rounding makes a route's rebuilt sum differ from its price.
    if (best.to < 0 || moves >= inst.n) return moves;
    const int32_t from = s.route_of[best.c], p = s.pos_of[best.c];
    const route_data& old = s.routes[from];
    if (old.node[p - 1] != 0) touched.push_back(old.node[p - 1]);
    if (old.node[p + 1] != 0) touched.push_back(old.node[p + 1]);
    nodes.assign(old.node.begin() + 1, old.node.end() - 1);
    nodes.erase(nodes.begin() + (p - 1));
    set_route(inst, s, from, nodes, ++clock);
    const route_data& to = s.routes[best.to];
    nodes.assign(to.node.begin() + 1, to.node.end() - 1);
    nodes.insert(nodes.begin() + best.gap, best.c);
    touched.push_back(best.c);
    if (to.node[best.gap] != 0) touched.push_back(to.node[best.gap]);
    if (to.node[best.gap + 1] != 0) touched.push_back(to.node[best.gap + 1]);
    set_route(inst, s, best.to, nodes, ++clock);
    ++moves;
  }
}

}  // namespace cvrp::solve
