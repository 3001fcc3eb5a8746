#include "solve/routes/swap_star_moves.h"

#include <limits>

namespace cvrp::solve {

namespace {

constexpr double infinite = std::numeric_limits<double>::infinity();

// Where a customer goes in the route it enters, and what that adds.
struct entry {
  double cost;
  int32_t gap;  // -1: the place of the customer that leaves
};

// The cheapest place for c in a route once the customer at position p has
// left: one of the cached gaps not touching p, or p's own place, which adds
// `in_place`.
entry cheapest_entry(double in_place, int32_t p, const best_gaps& gaps) {
  entry best{in_place, -1};
  for (int32_t t = 0; t < 3; ++t) {
    const int32_t g = gaps.gap[t];
    if (g < 0) break;
    if (g == p - 1 || g == p) continue;  // touches the leaving customer
    if (gaps.cost[t] < best.cost) best = {gaps.cost[t], g};
    break;  // the first gap that does not touch p is the cheapest of them
  }
  return best;
}

// The plan of route r losing position p and taking node x (position px of
// route rx) at entry e.
route_plan plan_with(int32_t r, int32_t size, int32_t p, int32_t rx, int32_t px, entry e) {
  if (e.gap < 0) return plan_of(r, {seg(r, 0, p - 1), seg(rx, px, px), seg(r, p + 1, size + 1)});
  if (e.gap < p - 1) {
    return plan_of(
        r, {seg(r, 0, e.gap), seg(rx, px, px), seg(r, e.gap + 1, p - 1), seg(r, p + 1, size + 1)});
  }
  return plan_of(
      r, {seg(r, 0, p - 1), seg(r, p + 1, e.gap), seg(rx, px, px), seg(r, e.gap + 1, size + 1)});
}

// Keeps gap g of r for c, at `cost`, among the three cheapest of `out`.
inline void keep_gap(double cost, int32_t g, best_gaps& out) {
  int32_t t = 2;
  while (t > 0 && cost < out.cost[t - 1]) {
    out.cost[t] = out.cost[t - 1];
    out.gap[t] = out.gap[t - 1];
    --t;
  }
  out.cost[t] = cost;
  out.gap[t] = g;
}

}  // namespace

best_gaps cheapest_gaps(const search_instance& inst, const route_data& r, int32_t c) {
  // SWAP*'s hottest loop, written once for each kind of distance.
  best_gaps out{{infinite, infinite, infinite}, {-1, -1, -1}};
  if (inst.dist != nullptr) {
    const float* const* d = inst.dist;
    for (int32_t g = 0; g <= r.size(); ++g) {
      const int32_t a = r.node[g], b = r.node[g + 1];
      const double cost = static_cast<double>(d[a][c]) + static_cast<double>(d[c][b]) -
                          static_cast<double>(d[a][b]);
      if (cost < out.cost[2]) keep_gap(cost, g, out);
    }
    return out;
  }
  // Computed distances are symmetric to the bit: the leg out of c to b is
  // the leg into c from b at the next gap.
  double into = leg(inst, r.node[0], c);
  for (int32_t g = 0; g <= r.size(); ++g) {
    const int32_t a = r.node[g], b = r.node[g + 1];
    const double out_of = leg(inst, c, b);
    const double cost = into + out_of - leg(inst, a, b);
    if (cost < out.cost[2]) keep_gap(cost, g, out);
    into = out_of;
  }
  return out;
}

best_gaps cheapest_near_gaps(const search_instance& inst, const neighbour_lists& nb,
                             const solution& s, int32_t route, int32_t c) {
  const route_data& r = s.routes[route];
  best_gaps out{{infinite, infinite, infinite}, {-1, -1, -1}};
  const auto try_gap = [&](int32_t g) {
    for (const int32_t kept : out.gap)
      if (kept == g) return;  // met twice, beside two neighbours
    const int32_t a = r.node[g], b = r.node[g + 1];
    const double cost = detour_via(inst, a, c, b);
    if (cost < out.cost[2]) keep_gap(cost, g, out);
  };
  try_gap(0);
  if (r.size() > 0) try_gap(r.size());
  const int32_t* list = nb.of(c);
  for (int32_t q = 0; q < nb.k; ++q) {
    const int32_t w = list[q];
    if (s.route_of[w] != route) continue;
    try_gap(s.pos_of[w] - 1);
    try_gap(s.pos_of[w]);
  }
  return out;
}

void try_swap_star(move_scan& scan, int32_t u, int32_t v, const best_gaps& u_in_b,
                   const best_gaps& v_in_a) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  if (a == b) return;
  const search_instance& inst = scan.inst;
  const route_data& ra = scan.s.routes[a];
  const route_data& rb = scan.s.routes[b];
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  const int32_t load_a = ra.total_load() - inst.demand[u] + inst.demand[v];
  const int32_t load_b = rb.total_load() - inst.demand[v] + inst.demand[u];
  // The legs around u and v, shared with the pair's other moves.
  pair_legs& legs = scan.legs;
  legs.begin(inst, scan.s, u, v);
  const double out_u = legs.across_u(-1, 1) - legs.along_u(-1) - legs.along_u(0);
  const double out_v = legs.across_v() - legs.along_v(-1) - legs.along_v(0);
  const entry u_entry =
      cheapest_entry(legs.v_to_u(-1, 0) + legs.u_to_v(0, 1) - legs.across_v(), j, u_in_b);
  ++scan.evaluated;
  const entry v_entry =
      cheapest_entry(legs.u_to_v(-1, 0) + legs.v_to_u(0, 1) - legs.across_u(-1, 1), i, v_in_a);
  // Each customer goes to its cheapest place by distance; the penalties are
  // those of the routes that makes.
  const cost_evaluator& costs = scan.costs;
  const double penalty =
      costs.penalty(load_a, ra.size(), [&] { return ra.length() + out_u + v_entry.cost; }) -
      penalty_of(costs, ra) +
      costs.penalty(load_b, rb.size(), [&] { return rb.length() + out_v + u_entry.cost; }) -
      penalty_of(costs, rb);
  const double delta = penalty + out_u + out_v + u_entry.cost + v_entry.cost;
  if (delta >= scan.best.delta && !scan.priced_moves) return;
  move_plan m;
  m.routes = 2;
  m.plan[0] = plan_with(a, ra.size(), i, b, j, v_entry);
  m.plan[1] = plan_with(b, rb.size(), j, a, i, u_entry);
  m.delta = delta;
  consider_priced(scan, m);
}

}  // namespace cvrp::solve
