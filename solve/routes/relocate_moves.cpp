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

// Moves string x (positions lo..hi of route a, maybe reversed) between
// positions p and p + 1 of the same route, given the same legs as
// move_between.  The new length is summed piece by piece in the order
// price_move sums it, so the delta is the one it would give.
void move_within(move_scan& scan, int32_t a, int32_t lo, int32_t hi, bool rev, int32_t p,
                 double closing, double into, double out_of) {
  const route_data& ra = scan.s.routes[a];
  const int32_t la = ra.size();
  if (p >= lo - 1 && p <= hi) return;  // the gap touches or lies inside the string: no move
  const double* fwd = ra.fwd.data();
  const double inner = rev ? ra.bwd[hi] - ra.bwd[lo] : fwd[hi] - fwd[lo];
  double length = 0;
  if (p < lo - 1) {
    length += fwd[p] - fwd[0];
    length += into;
    length += inner;
    length += out_of;
    length += fwd[lo - 1] - fwd[p + 1];
    length += closing;
    length += fwd[la + 1] - fwd[hi + 1];
  } else {
    length += fwd[lo - 1] - fwd[0];
    length += closing;
    length += fwd[p] - fwd[hi + 1];
    length += into;
    length += inner;
    length += out_of;
    length += fwd[la + 1] - fwd[p + 1];
  }
  const route_summary before = summary_of(ra);
  double delta = 0;
  delta += length - before.length;
  delta += scan.costs.penalty({length, before.load, before.customers}) - scan.costs.penalty(before);
  ++scan.evaluated;
  if (delta >= scan.best.delta && !scan.priced_moves) return;
  move_plan m;
  m.routes = 1;
  if (p < lo - 1) {
    m.plan[0] = plan_of(
        a, {seg(a, 0, p), seg(a, lo, hi, rev), seg(a, p + 1, lo - 1), seg(a, hi + 1, la + 1)});
  } else {
    m.plan[0] = plan_of(
        a, {seg(a, 0, lo - 1), seg(a, hi + 1, p), seg(a, lo, hi, rev), seg(a, p + 1, la + 1)});
  }
  m.delta = delta;
  consider_priced(scan, m);
}

// Moves string x (positions lo..hi of route a) into the empty route e.
void move_to_empty(move_scan& scan, int32_t a, int32_t lo, int32_t hi, int32_t e) {
  const route_data& ra = scan.s.routes[a];
  const search_instance& inst = scan.inst;
  move_between(scan, a, lo, hi, false, e, 0, leg(inst, ra.node[lo - 1], ra.node[hi + 1]),
               leg(inst, 0, ra.node[lo]), leg(inst, ra.node[hi], 0), leg(inst, 0, 0));
}

}  // namespace

void try_relocates(move_scan& scan, int32_t u, int32_t v) {
  const int32_t a = scan.s.route_of[u], b = scan.s.route_of[v];
  const int32_t i = scan.s.pos_of[u], j = scan.s.pos_of[v];
  const int32_t la = scan.s.routes[a].size();
  // The legs from the pair's (after v: from v into the string and out of it
  // into v's successor; before v: from v's predecessor, and out into v).
  pair_legs& legs = scan.legs;
  legs.begin(scan.inst, scan.s, u, v);
  const auto move = [&](int32_t lo, int32_t hi, bool rev, int32_t p) {
    if (a == b && p >= lo - 1 && p <= hi) return;  // the gap touches or lies inside the string
    const int32_t dx = p - j;
    const double closing = legs.across_u(lo - 1 - i, hi + 1 - i);
    const double into = legs.v_to_u(dx, (rev ? hi : lo) - i);
    const double out_of = legs.u_to_v((rev ? lo : hi) - i, dx + 1);
    if (a != b) {
      move_between(scan, a, lo, hi, rev, b, p, closing, into, out_of, legs.along_v(dx));
    } else {
      move_within(scan, a, lo, hi, rev, p, closing, into, out_of);
    }
  };
  for (int32_t c = 1; c <= longest_string; ++c) {
    // u first (i .. i + c - 1) or u last (i - c + 1 .. i).
    const bool first_ok = i + c - 1 <= la, last_ok = i - c + 1 >= 1;
    if (first_ok) move(i, i + c - 1, false, j);              // v -> u ...
    if (first_ok && c > 1) move(i, i + c - 1, true, j - 1);  // ... u -> v
    if (last_ok && c > 1) move(i - c + 1, i, true, j);       // v -> u ...
    if (last_ok) move(i - c + 1, i, false, j - 1);           // ... u -> v
  }
}

void try_relocates_to_empty(move_scan& scan, int32_t u, int32_t e) {
  const int32_t a = scan.s.route_of[u], i = scan.s.pos_of[u];
  const int32_t la = scan.s.routes[a].size();
  for (int32_t c = 1; c <= longest_string && c < la; ++c) {
    if (i + c - 1 <= la) move_to_empty(scan, a, i, i + c - 1, e);
    if (c > 1 && i - c + 1 >= 1) move_to_empty(scan, a, i - c + 1, i, e);
  }
}

}  // namespace cvrp::solve
