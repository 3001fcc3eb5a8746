// The move families of the local search.  Each tries, for a customer u and
// one of its neighbours v, the moves that put u next to v (or into v's
// place), prices each in constant time and keeps the best found so far.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "solve/routes/neighbour_lists.h"
#include "solve/routes/pair_legs.h"
#include "solve/routes/segments.h"

namespace cvrp::solve {

// The state of one scan: the best move so far (delta below 0 to be taken).
struct move_scan {
  const search_instance& inst;
  const solution& s;
  const cost_evaluator& costs;                     // the penalties of a route's load and duration
  move_plan best;                                  // best.delta starts at the improvement threshold
  int64_t evaluated = 0;                           // moves priced
  std::vector<move_plan>* priced_moves = nullptr;  // when set, every priced move (for tests)
  pair_legs legs{};                                // the legs of the pair priced now
  int32_t longest_swap = 2;                        // the longest string try_swaps exchanges
};

// Prices m and keeps it in scan.best when it is better.
inline void consider(move_scan& scan, move_plan& m) {
  price_move(scan.inst, scan.s, scan.costs, m);
  ++scan.evaluated;
  if (scan.priced_moves) scan.priced_moves->push_back(m);
  if (m.delta < scan.best.delta) scan.best = m;
}

// Keeps m, whose delta the caller priced itself, when it is better (and
// records it for tests).
inline void consider_priced(move_scan& scan, const move_plan& m) {
  if (scan.priced_moves) scan.priced_moves->push_back(m);
  if (m.delta < scan.best.delta) scan.best = m;
}

// Segment of route r from lo to hi, forward or reversed.
inline segment seg(int32_t r, int32_t lo, int32_t hi, bool reversed = false) {
  return {r, lo, hi, reversed};
}

// A route plan of route r from the given segments.
inline route_plan plan_of(int32_t r, std::initializer_list<segment> parts) {
  route_plan p;
  p.r = r;
  for (const segment& g : parts) p.part[p.count++] = g;
  return p;
}

// Relocates u, or a string of 2 or 3 customers ending at u, forward or
// reversed, next to v (after it or before it); also within one route.
void try_relocates(move_scan& scan, int32_t u, int32_t v);

// Relocates a string of 1 to 3 customers at u into the empty route e.
void try_relocates_to_empty(move_scan& scan, int32_t u, int32_t e);

// Exchanges a string of 1 to scan.longest_swap (2 or 3) customers at u with
// one of 1 to longest_swap at v (v's place), or with one after v (so u
// follows v); u and v in different routes.
void try_swaps(move_scan& scan, int32_t u, int32_t v);

// 2-opt inside u's route (when v shares it), and 2-opt* between two routes,
// both ways of joining the tails, so that u and v become adjacent.
void try_two_opts(move_scan& scan, int32_t u, int32_t v);

// Ejection chains: u put at its cheapest place beside the customers of
// `near` in one of their routes, which that would overload, and a customer
// of that route whose demand relieves the overload put next to one of its
// neighbours in a route with room (a third route, or u's own).  Only where
// u's relocation alone shortens the routes, once for each route.
void try_ejections(move_scan& scan, const neighbour_lists& nb, int32_t u,
                   std::span<const int32_t> near);

}  // namespace cvrp::solve
