// Exchanges of 1 or 2 customers between two routes (1-1, 2-1, 1-2, 2-2).
#include "solve/routes/moves.h"

namespace cvrp::solve {

namespace {

// Exchanges positions i .. i + x - 1 of route a with j .. j + y - 1 of route b.
void exchange(move_scan& scan, int32_t a, int32_t i, int32_t x, int32_t b, int32_t j, int32_t y) {
  const int32_t la = scan.s.routes[a].size(), lb = scan.s.routes[b].size();
  if (i < 1 || j < 1 || i + x - 1 > la || j + y - 1 > lb) return;
  // Priced from the legs and prefix sums directly; the plan only when kept.
  const route_data& ra = scan.s.routes[a];
  const route_data& rb = scan.s.routes[b];
  const search_instance& inst = scan.inst;
  const int32_t xa = ra.node[i], xz = ra.node[i + x - 1];  // a's piece, first and last
  const int32_t ya = rb.node[j], yz = rb.node[j + y - 1];  // b's piece
  const int32_t load_x = ra.load[i + x - 1] - ra.load[i - 1];
  const int32_t load_y = rb.load[j + y - 1] - rb.load[j - 1];
  const double a_change = leg(inst, ra.node[i - 1], ya) + (rb.fwd[j + y - 1] - rb.fwd[j]) +
                          leg(inst, yz, ra.node[i + x]) - (ra.fwd[i + x] - ra.fwd[i - 1]);
  const cost_evaluator& costs = scan.costs;
  const auto new_a = [&] { return ra.length() + a_change; };
  const auto new_b = [&] {
    return rb.length() + (leg(inst, rb.node[j - 1], xa) + (ra.fwd[i + x - 1] - ra.fwd[i]) +
                          leg(inst, xz, rb.node[j + y]) - (rb.fwd[j + y] - rb.fwd[j - 1]));
  };
  const double delta =
      a_change + leg(inst, rb.node[j - 1], xa) + (ra.fwd[i + x - 1] - ra.fwd[i]) +
      leg(inst, xz, rb.node[j + y]) - (rb.fwd[j + y] - rb.fwd[j - 1]) +
      costs.penalty(ra.total_load() - load_x + load_y, la - x + y, new_a) - penalty_of(costs, ra) +
      costs.penalty(rb.total_load() - load_y + load_x, lb - y + x, new_b) - penalty_of(costs, rb);
  ++scan.evaluated;
  if (delta >= scan.best.delta && !scan.priced_moves) return;
  move_plan m;
  m.routes = 2;
  m.plan[0] = plan_of(a, {seg(a, 0, i - 1), seg(b, j, j + y - 1), seg(a, i + x, la + 1)});
  m.plan[1] = plan_of(b, {seg(b, 0, j - 1), seg(a, i, i + x - 1), seg(b, j + y, lb + 1)});
  m.delta = delta;
  consider_priced(scan, m);
}

}  // namespace

void try_swaps(move_scan& scan, int32_t u, int32_t v) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  if (a == b) return;
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  for (int32_t x = 1; x <= 2; ++x) {
    for (int32_t y = 1; y <= 2; ++y) {
      exchange(scan, a, i, x, b, j, y);      // u takes v's place
      exchange(scan, a, i, x, b, j + 1, y);  // u takes the place after v
    }
  }
}

}  // namespace cvrp::solve
