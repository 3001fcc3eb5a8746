// 2-opt inside a route and 2-opt* between two routes.  Reversed pieces are
// priced from the reverse prefix sums, so asymmetric distances are exact.
#include "solve/search/moves.h"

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
  const int32_t lb = scan.s.routes[b].size();
  m.routes = 2;
  // u -> v: u's head with v's tail, v's head with u's tail.
  m.plan[0] = plan_of(a, {seg(a, 0, i), seg(b, j, lb + 1)});
  m.plan[1] = plan_of(b, {seg(b, 0, j - 1), seg(a, i + 1, la + 1)});
  consider(scan, m);
  // u -> v, the heads joined: u's head, then v's head reversed back to the depot.
  m.plan[0] = plan_of(a, {seg(a, 0, i), seg(b, 0, j, true)});
  m.plan[1] = plan_of(b, {seg(a, i + 1, la + 1, true), seg(b, j + 1, lb + 1)});
  consider(scan, m);
  // v -> u: v's head with u's tail.
  m.plan[0] = plan_of(a, {seg(b, 0, j), seg(a, i, la + 1)});
  m.plan[1] = plan_of(b, {seg(a, 0, i - 1), seg(b, j + 1, lb + 1)});
  consider(scan, m);
  // v -> u, the tails joined: v's head, then u's head reversed.
  m.plan[0] = plan_of(a, {seg(b, j + 1, lb + 1, true), seg(a, i + 1, la + 1)});
  m.plan[1] = plan_of(b, {seg(b, 0, j), seg(a, 0, i, true)});
  consider(scan, m);
}

}  // namespace cvrp::solve
