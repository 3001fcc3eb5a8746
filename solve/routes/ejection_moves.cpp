// Ejection chains of two relocations: u into a route it would overload,
// and a customer of that route on into the room u left in its own route
// or to a third route with room.
#include <span>

#include "solve/routes/moves.h"

namespace cvrp::solve {

namespace {

// What taking the customer at position t out of route r changes its length by.
double removal(const search_instance& inst, const route_data& r, int32_t t) {
  return leg(inst, r.node[t - 1], r.node[t + 1]) - (r.fwd[t + 1] - r.fwd[t - 1]);
}

// Route b with u (position i of route a) put between positions p and p + 1
// and its customer at position t taken out.
route_plan with_one_for_another(int32_t b, int32_t lb, int32_t p, int32_t t, int32_t a, int32_t i) {
  if (t <= p)
    return plan_of(b, {seg(b, 0, t - 1), seg(b, t + 1, p), seg(a, i, i), seg(b, p + 1, lb + 1)});
  return plan_of(b, {seg(b, 0, p), seg(a, i, i), seg(b, p + 1, t - 1), seg(b, t + 1, lb + 1)});
}

// The chains that put u (position i of route a) between positions p and
// p + 1 of route b, which that overloads by `excess`; `relocated` is what
// u's relocation alone changes the length by, `shorter_a` what a loses.
void chains_into(move_scan& scan, const neighbour_lists& nb, int32_t u, int32_t b, int32_t p,
                 int32_t excess, double relocated, double shorter_a) {
  const solution& s = scan.s;
  const search_instance& inst = scan.inst;
  const int32_t a = s.route_of[u], i = s.pos_of[u];
  const route_data& ra = s.routes[a];
  const route_data& rb = s.routes[b];
  const int32_t la = ra.size(), lb = rb.size();
  const double penalties_ab = penalty_of(scan.costs, ra) + penalty_of(scan.costs, rb);
  for (int32_t t = 1; t <= lb; ++t) {
    const int32_t w = rb.node[t];
    if (inst.demand[w] < excess) continue;
    const route_plan new_b = with_one_for_another(b, lb, p, t, a, i);
    // Apart from u's new place, w's removal closes its own gap.
    const double two_routes = t == p || t == p + 1
                                  ? shorter_a + price(inst, s, new_b).length - rb.length()
                                  : relocated + removal(inst, rb, t);
    // Putting w back costs a detour: the chain must have gained by now.
    if (two_routes >= 0) continue;
    const int32_t* list = nb.of(w);
    for (int32_t r = 0; r < nb.k; ++r) {
      const int32_t x = list[r];
      const int32_t c = s.route_of[x];
      if (c == b) continue;
      const route_data& rc = s.routes[c];
      const bool back = c == a;  // w takes the room that u left
      const int32_t load_c = rc.total_load() - (back ? inst.demand[u] : 0);
      if (load_c + inst.demand[w] > inst.capacity) continue;
      const int32_t k = s.pos_of[x], lc = rc.size();
      // The penalties that the routes lose are the most the move can gain beside its length.
      const double penalties = penalties_ab + (back ? 0 : penalty_of(scan.costs, rc));
      for (int32_t q : {k - 1, k}) {
        // Beside u's old place in its own route, w goes into the gap it closed.
        const bool into_u_place = back && (q == i - 1 || q == i);
        if (into_u_place) q = i - 1;
        const double length_change =
            two_routes + detour_via(inst, rc.node[q], w, rc.node[into_u_place ? i + 1 : q + 1]);
        if (length_change - penalties >= scan.best.delta && !scan.priced_moves) continue;
        move_plan m;
        m.routes = back ? 2 : 3;
        m.plan[0] = back ? with_one_for_another(a, la, q, i, b, t)
                         : plan_of(a, {seg(a, 0, i - 1), seg(a, i + 1, la + 1)});
        m.plan[1] = new_b;
        if (!back) m.plan[2] = plan_of(c, {seg(c, 0, q), seg(b, t, t), seg(c, q + 1, lc + 1)});
        consider(scan, m);
        if (x == u) break;  // both of u's gaps are the one it leaves
      }
    }
  }
}

}  // namespace

void try_ejections(move_scan& scan, const neighbour_lists& nb, int32_t u,
                   std::span<const int32_t> near) {
  const solution& s = scan.s;
  const search_instance& inst = scan.inst;
  const int32_t a = s.route_of[u], i = s.pos_of[u];
  const route_data& ra = s.routes[a];
  const double shorter_a = removal(inst, ra, i);
  for (size_t first = 0; first < near.size(); ++first) {
    const int32_t b = s.route_of[near[first]];
    if (b == a) continue;
    // Where u fits, the relocation alone is the move.
    const route_data& rb = s.routes[b];
    const int32_t excess = rb.total_load() + inst.demand[u] - inst.capacity;
    if (excess <= 0) continue;
    // Each route once, from the first of its customers in `near`.
    bool seen = false;
    for (size_t e = 0; e < first && !seen; ++e) seen = s.route_of[near[e]] == b;
    if (seen) continue;
    // u's cheapest place in b beside one of those customers.
    int32_t best_p = -1;
    double best = 0;
    for (size_t e = first; e < near.size(); ++e) {
      if (s.route_of[near[e]] != b) continue;
      const int32_t j = s.pos_of[near[e]];
      for (const int32_t p : {j - 1, j}) {
        const double relocated = shorter_a + detour_via(inst, rb.node[p], u, rb.node[p + 1]);
        if (relocated < best) best = relocated, best_p = p;
      }
    }
    // Only a relocation that shortens the routes, and that the load alone
    // forbids, starts a chain.
    if (best_p >= 0) chains_into(scan, nb, u, b, best_p, excess, best, shorter_a);
  }
}

}  // namespace cvrp::solve
