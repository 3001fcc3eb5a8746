// Routes made of pieces of existing routes: a move is described by the new
// routes it makes, each a short list of segments of the current routes, and
// priced from the segments' prefix data in constant time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solve/routes/cost_evaluator.h"
#include "solve/routes/routes.h"

namespace cvrp::solve {

// Positions lo..hi (inclusive) of route r, walked backwards when reversed;
// lo > hi is an empty segment.
struct segment {
  int32_t r, lo, hi;
  bool reversed;
};

// A new route: up to 4 segments, the first starting and the last ending at
// the depot.
struct route_plan {
  int32_t r = -1;  // the route it replaces
  int32_t count = 0;
  segment part[4];
};

// A move: one to three new routes, and what it changes in the objective.
struct move_plan {
  double delta = 0;  // change of distance + the penalties (cost_evaluator)
  int32_t routes = 0;
  route_plan plan[3];
};

// The customers of a move's new routes, read before any route is rebuilt.
using move_scratch = std::array<std::vector<int32_t>, 3>;

// The summary of a route as it stands.
inline route_summary summary_of(const route_data& r) {
  return {r.length(), r.total_load(), r.size()};
}

// The penalty of a route as it stands.
inline double penalty_of(const cost_evaluator& costs, const route_data& r) {
  return costs.penalty(r.total_load(), r.size(), [&] { return r.length(); });
}

// The summary of route plan p in the current solution: the segments' inner
// lengths from the prefix sums plus the legs that join them, their loads
// and their customers (a segment's positions but the depot's).
inline route_summary price(const search_instance& inst, const solution& s, const route_plan& p) {
  route_summary out;
  int32_t last = -1;
  for (int32_t i = 0; i < p.count; ++i) {
    const segment& g = p.part[i];
    if (g.lo > g.hi) continue;
    const route_data& rd = s.routes[g.r];
    const int32_t first_node = g.reversed ? rd.node[g.hi] : rd.node[g.lo];
    if (last >= 0) out.length += leg(inst, last, first_node);
    out.length += g.reversed ? rd.bwd[g.hi] - rd.bwd[g.lo] : rd.fwd[g.hi] - rd.fwd[g.lo];
    out.load += rd.load[g.hi] - (g.lo > 0 ? rd.load[g.lo - 1] : 0);
    out.customers += g.hi - g.lo + 1 - (g.lo == 0 ? 1 : 0) - (g.hi == rd.size() + 1 ? 1 : 0);
    last = g.reversed ? rd.node[g.lo] : rd.node[g.hi];
  }
  return out;
}

// The customers of route plan p, in order, into `out` (cleared first).
void plan_customers(const solution& s, const route_plan& p, std::vector<int32_t>& out);

// Prices move m (fills m.delta) against the routes it replaces.
void price_move(const search_instance& inst, const solution& s, const cost_evaluator& costs,
                move_plan& m);

// Performs move m: its routes are rebuilt (read all before any is written).
void apply_move(const search_instance& inst, solution& s, const move_plan& m, int64_t stamp,
                move_scratch& scratch);

}  // namespace cvrp::solve
