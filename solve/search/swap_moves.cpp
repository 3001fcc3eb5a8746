// Exchanges of 1 or 2 customers between two routes (1-1, 2-1, 1-2, 2-2).
#include "solve/search/moves.h"

namespace cvrp::solve {

namespace {

// Exchanges positions i .. i + x - 1 of route a with j .. j + y - 1 of route b.
void exchange(move_scan& scan, int32_t a, int32_t i, int32_t x, int32_t b, int32_t j, int32_t y) {
  const int32_t la = scan.s.routes[a].size(), lb = scan.s.routes[b].size();
  if (i < 1 || j < 1 || i + x - 1 > la || j + y - 1 > lb) return;
  move_plan m;
  m.routes = 2;
  m.plan[0] = plan_of(a, {seg(a, 0, i - 1), seg(b, j, j + y - 1), seg(a, i + x, la + 1)});
  m.plan[1] = plan_of(b, {seg(b, 0, j - 1), seg(a, i, i + x - 1), seg(b, j + y, lb + 1)});
  consider(scan, m);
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
