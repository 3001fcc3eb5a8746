// Exchanges of strings of 1 to 3 customers between two routes (1-1 ... 3-3).
#include "solve/routes/moves.h"

namespace cvrp::solve {

namespace {

// Exchanges positions i .. i + x - 1 of route a (u at i) with j .. j + y - 1
// of route b, j being v's place or dj after it; the legs are the pair's.
void exchange(move_scan& scan, int32_t a, int32_t i, int32_t x, int32_t b, int32_t j, int32_t dj,
              int32_t y) {
  const int32_t la = scan.s.routes[a].size(), lb = scan.s.routes[b].size();
  if (i < 1 || j < 1 || i + x - 1 > la || j + y - 1 > lb) return;
  // Priced from the legs and prefix sums directly; the plan only when kept.
  const route_data& ra = scan.s.routes[a];
  const route_data& rb = scan.s.routes[b];
  pair_legs& legs = scan.legs;
  const int32_t load_x = ra.load[i + x - 1] - ra.load[i - 1];
  const int32_t load_y = rb.load[j + y - 1] - rb.load[j - 1];
  const double a_change = legs.u_to_v(-1, dj) + (rb.fwd[j + y - 1] - rb.fwd[j]) +
                          legs.v_to_u(dj + y - 1, x) - (ra.fwd[i + x] - ra.fwd[i - 1]);
  const cost_evaluator& costs = scan.costs;
  const auto new_a = [&] { return ra.length() + a_change; };
  const auto new_b = [&] {
    return rb.length() + (legs.v_to_u(dj - 1, 0) + (ra.fwd[i + x - 1] - ra.fwd[i]) +
                          legs.u_to_v(x - 1, dj + y) - (rb.fwd[j + y] - rb.fwd[j - 1]));
  };
  const double delta =
      a_change + legs.v_to_u(dj - 1, 0) + (ra.fwd[i + x - 1] - ra.fwd[i]) +
      legs.u_to_v(x - 1, dj + y) - (rb.fwd[j + y] - rb.fwd[j - 1]) +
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

// Every exchange of strings of up to `longest` (a constant, so that the
// loops unroll into exchanges of known lengths).
template <int32_t longest>
void exchanges_up_to(move_scan& scan, int32_t a, int32_t i, int32_t b, int32_t j) {
  for (int32_t x = 1; x <= longest; ++x) {
    for (int32_t y = 1; y <= longest; ++y) {
      exchange(scan, a, i, x, b, j, 0, y);      // u takes v's place
      exchange(scan, a, i, x, b, j + 1, 1, y);  // u takes the place after v
    }
  }
}

}  // namespace

void try_swaps(move_scan& scan, int32_t u, int32_t v) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  if (a == b) return;
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  scan.legs.begin(scan.inst, scan.s, u, v);
  if (scan.longest_swap >= 3) {
    exchanges_up_to<3>(scan, a, i, b, j);
  } else {
    exchanges_up_to<2>(scan, a, i, b, j);
  }
}

}  // namespace cvrp::solve
