// Relocation of strings of 1 to 3 customers (Or-opt and its reversal).
#include "solve/search/moves.h"

namespace cvrp::solve {

namespace {

constexpr int32_t longest_string = 3;

// Inserts string x (positions lo..hi of route a, maybe reversed) between
// positions p and p + 1 of route b.
void insert_string(move_scan& scan, int32_t a, int32_t lo, int32_t hi, bool rev, int32_t b,
                   int32_t p) {
  const int32_t la = scan.s.routes[a].size();
  move_plan m;
  if (a != b) {
    const int32_t lb = scan.s.routes[b].size();
    m.routes = 2;
    m.plan[0] = plan_of(a, {seg(a, 0, lo - 1), seg(a, hi + 1, la + 1)});
    m.plan[1] = plan_of(b, {seg(b, 0, p), seg(a, lo, hi, rev), seg(b, p + 1, lb + 1)});
  } else if (p < lo - 1) {
    m.routes = 1;
    m.plan[0] = plan_of(
        a, {seg(a, 0, p), seg(a, lo, hi, rev), seg(a, p + 1, lo - 1), seg(a, hi + 1, la + 1)});
  } else if (p > hi) {
    m.routes = 1;
    m.plan[0] = plan_of(
        a, {seg(a, 0, lo - 1), seg(a, hi + 1, p), seg(a, lo, hi, rev), seg(a, p + 1, la + 1)});
  } else {
    return;  // the gap touches or lies inside the string: no move
  }
  consider(scan, m);
}

}  // namespace

void try_relocates(move_scan& scan, int32_t u, int32_t v) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  const int32_t la = scan.s.routes[a].size();
  for (int32_t c = 1; c <= longest_string; ++c) {
    // u first (i .. i + c - 1) or u last (i - c + 1 .. i).
    const bool first_ok = i + c - 1 <= la, last_ok = i - c + 1 >= 1;
    if (first_ok) insert_string(scan, a, i, i + c - 1, false, b, j);              // v -> u ...
    if (first_ok && c > 1) insert_string(scan, a, i, i + c - 1, true, b, j - 1);  // ... u -> v
    if (last_ok && c > 1) insert_string(scan, a, i - c + 1, i, true, b, j);       // v -> u ...
    if (last_ok) insert_string(scan, a, i - c + 1, i, false, b, j - 1);           // ... u -> v
  }
}

void try_relocates_to_empty(move_scan& scan, int32_t u, int32_t e) {
  const int32_t a = scan.s.route_of[u], i = scan.s.pos_of[u];
  const int32_t la = scan.s.routes[a].size();
  for (int32_t c = 1; c <= longest_string && c < la; ++c) {
    if (i + c - 1 <= la) insert_string(scan, a, i, i + c - 1, false, e, 0);
    if (c > 1 && i - c + 1 >= 1) insert_string(scan, a, i - c + 1, i, false, e, 0);
  }
}

}  // namespace cvrp::solve
