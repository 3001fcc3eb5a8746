// 2-opt inside a route and 2-opt* between two routes.  Reversed pieces are
// priced from the reverse prefix sums, so asymmetric distances are exact.
#include "solve/routes/moves.h"

namespace cvrp::solve {

void try_two_opts(move_scan& scan, int32_t u, int32_t v) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  const int32_t la = scan.s.routes[a].size();
  move_plan m;
  if (a == b) {
    // Reverse what lies between them so that they become adjacent.
    const int32_t lo = i < j ? i : j, hi = i < j ? j : i;
    if (hi - lo < 2) return;
    m.routes = 1;
    m.plan[0] = plan_of(a, {seg(a, 0, lo), seg(a, lo + 1, hi, true), seg(a, hi + 1, la + 1)});
    consider(scan, m);
    return;
  }
  // Between two routes: each way priced from the legs and prefix sums
  // directly, its plan built only when it is kept.
  const route_data& ra = scan.s.routes[a];
  const route_data& rb = scan.s.routes[b];
  const int32_t lb = rb.size();
  const search_instance& inst = scan.inst;
  const int32_t ta = ra.total_load(), tb = rb.total_load();
  const cost_evaluator& costs = scan.costs;
  const double before = ra.length() + rb.length() + penalty_of(costs, ra) + penalty_of(costs, rb);
  auto keep = [&](const route_summary& new_a, const route_summary& new_b, route_plan plan_a,
                  route_plan plan_b) {
    const double delta = new_a.length + new_b.length +
                         costs.penalty(new_a.load, new_a.customers, [&] { return new_a.length; }) +
                         costs.penalty(new_b.load, new_b.customers, [&] { return new_b.length; }) -
                         before;
    ++scan.evaluated;
    if (delta >= scan.best.delta && !scan.priced_moves) return;
    m.plan[0] = plan_a;
    m.plan[1] = plan_b;
    m.delta = delta;
    consider_priced(scan, m);
  };
  pair_legs& legs = scan.legs;
  legs.begin(inst, scan.s, u, v);
  m.routes = 2;
  // u -> v: u's head with v's tail, v's head with u's tail.
  keep({ra.fwd[i] + legs.u_to_v(0, 0) + (rb.length() - rb.fwd[j]), ra.load[i] + tb - rb.load[j - 1],
        i + lb + 1 - j},
       {rb.fwd[j - 1] + legs.v_to_u(-1, 1) + (ra.length() - ra.fwd[i + 1]),
        rb.load[j - 1] + ta - ra.load[i], j - 1 + la - i},
       plan_of(a, {seg(a, 0, i), seg(b, j, lb + 1)}),
       plan_of(b, {seg(b, 0, j - 1), seg(a, i + 1, la + 1)}));
  // u -> v, the heads joined: u's head, then v's head reversed back to the depot.
  keep({ra.fwd[i] + legs.u_to_v(0, 0) + rb.bwd[j], ra.load[i] + rb.load[j], i + j},
       {(ra.bwd[la + 1] - ra.bwd[i + 1]) + legs.u_to_v(1, 1) + (rb.length() - rb.fwd[j + 1]),
        ta - ra.load[i] + tb - rb.load[j], la - i + lb - j},
       plan_of(a, {seg(a, 0, i), seg(b, 0, j, true)}),
       plan_of(b, {seg(a, i + 1, la + 1, true), seg(b, j + 1, lb + 1)}));
  // v -> u: v's head with u's tail.
  keep({rb.fwd[j] + legs.v_to_u(0, 0) + (ra.length() - ra.fwd[i]), rb.load[j] + ta - ra.load[i - 1],
        j + la + 1 - i},
       {ra.fwd[i - 1] + legs.u_to_v(-1, 1) + (rb.length() - rb.fwd[j + 1]),
        ra.load[i - 1] + tb - rb.load[j], i - 1 + lb - j},
       plan_of(a, {seg(b, 0, j), seg(a, i, la + 1)}),
       plan_of(b, {seg(a, 0, i - 1), seg(b, j + 1, lb + 1)}));
  // v -> u, the tails joined: v's head, then u's head reversed.
  keep({(rb.bwd[lb + 1] - rb.bwd[j + 1]) + legs.v_to_u(1, 1) + (ra.length() - ra.fwd[i + 1]),
        tb - rb.load[j] + ta - ra.load[i], lb - j + la - i},
       {rb.fwd[j] + legs.v_to_u(0, 0) + ra.bwd[i], rb.load[j] + ra.load[i], j + i},
       plan_of(a, {seg(b, j + 1, lb + 1, true), seg(a, i + 1, la + 1)}),
       plan_of(b, {seg(b, 0, j), seg(a, 0, i, true)}));
}

}  // namespace cvrp::solve
