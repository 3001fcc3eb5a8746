// Relocation of strings of 1 to 3 customers (Or-opt and its reversal).
#include "solve/routes/moves.h"

namespace cvrp::solve {

namespace {

constexpr int32_t longest_string = 3;

// Moves string x (positions lo..hi of route a, maybe reversed) between
// positions p and p + 1 of route b, another route, given the legs it reads:
// the one that closes a's gap, and those from node[p] into the string, out
// of it into node[p + 1] and between node[p] and node[p + 1].  Priced here
// from the legs and prefix sums directly (the hottest move; the plan is
// built only when it is kept).
void move_between(move_scan& scan, int32_t a, int32_t lo, int32_t hi, bool rev, int32_t b,
                  int32_t p, double closing, double into, double out_of, double replaced) {
  const route_data& ra = scan.s.routes[a];
  const route_data& rb = scan.s.routes[b];
  const int32_t la = ra.size(), lb = rb.size();
  const double inner = rev ? ra.bwd[hi] - ra.bwd[lo] : ra.fwd[hi] - ra.fwd[lo];
  const int32_t load = ra.load[hi] - ra.load[lo - 1];
  const int32_t moved = hi - lo + 1;
  const double removal = closing - (ra.fwd[hi + 1] - ra.fwd[lo - 1]);
  const cost_evaluator& costs = scan.costs;
  const auto shorter_a = [&] { return ra.length() + removal; };
  const auto longer_b = [&] { return rb.length() + (into + inner + out_of - replaced); };
  const double delta =
      removal + into + inner + out_of - replaced +
      costs.penalty(ra.total_load() - load, la - moved, shorter_a) - penalty_of(costs, ra) +
      costs.penalty(rb.total_load() + load, lb + moved, longer_b) - penalty_of(costs, rb);
  ++scan.evaluated;
  if (delta >= scan.best.delta && !scan.priced_moves) return;
  move_plan m;
  m.routes = 2;
  m.plan[0] = plan_of(a, {seg(a, 0, lo - 1), seg(a, hi + 1, la + 1)});
  m.plan[1] = plan_of(b, {seg(b, 0, p), seg(a, lo, hi, rev), seg(b, p + 1, lb + 1)});
  m.delta = delta;
  consider_priced(scan, m);
}

// Inserts string x (positions lo..hi of route a, maybe reversed) between
// positions p and p + 1 of route b.
void insert_string(move_scan& scan, int32_t a, int32_t lo, int32_t hi, bool rev, int32_t b,
                   int32_t p) {
  const route_data& ra = scan.s.routes[a];
  const int32_t la = ra.size();
  if (a != b) {
    const route_data& rb = scan.s.routes[b];
    const search_instance& inst = scan.inst;
    const int32_t first = rev ? ra.node[hi] : ra.node[lo], last = rev ? ra.node[lo] : ra.node[hi];
    const int32_t x = rb.node[p], y = rb.node[p + 1];
    move_between(scan, a, lo, hi, rev, b, p, leg(inst, ra.node[lo - 1], ra.node[hi + 1]),
                 leg(inst, x, first), leg(inst, last, y), leg(inst, x, y));
    return;
  }
  move_plan m;
  if (p < lo - 1) {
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
  if (a == b) {
    for (int32_t c = 1; c <= longest_string; ++c) {
      // u first (i .. i + c - 1) or u last (i - c + 1 .. i).
      const bool first_ok = i + c - 1 <= la, last_ok = i - c + 1 >= 1;
      if (first_ok) insert_string(scan, a, i, i + c - 1, false, b, j);              // v -> u ...
      if (first_ok && c > 1) insert_string(scan, a, i, i + c - 1, true, b, j - 1);  // ... u -> v
      if (last_ok && c > 1) insert_string(scan, a, i - c + 1, i, true, b, j);       // v -> u ...
      if (last_ok) insert_string(scan, a, i - c + 1, i, false, b, j - 1);           // ... u -> v
    }
    return;
  }
  // The same moves between two routes, their legs shared (after v: from v
  // into the string and out of it into v's successor; before v: from v's
  // predecessor, and out into v).
  pair_legs& legs = scan.legs;
  legs.begin(scan.inst, scan.s, u, v);
  for (int32_t c = 1; c <= longest_string; ++c) {
    const bool first_ok = i + c - 1 <= la, last_ok = i - c + 1 >= 1;
    if (first_ok) {
      const double closing = legs.across_u(-1, c);
      move_between(scan, a, i, i + c - 1, false, b, j, closing, legs.v_to_u(0, 0),
                   legs.u_to_v(c - 1, 1), legs.along_v(0));
      if (c > 1) {
        move_between(scan, a, i, i + c - 1, true, b, j - 1, closing, legs.v_to_u(-1, c - 1),
                     legs.u_to_v(0, 0), legs.along_v(-1));
      }
    }
    if (last_ok) {
      const double closing = legs.across_u(-c, 1);
      if (c > 1) {
        move_between(scan, a, i - c + 1, i, true, b, j, closing, legs.v_to_u(0, 0),
                     legs.u_to_v(1 - c, 1), legs.along_v(0));
      }
      move_between(scan, a, i - c + 1, i, false, b, j - 1, closing, legs.v_to_u(-1, 1 - c),
                   legs.u_to_v(0, 0), legs.along_v(-1));
    }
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
