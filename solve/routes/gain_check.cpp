#include "solve/routes/gain_check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cvrp::solve {

namespace {

// The move's family, read from the shape of its plan (so that the search
// carries no name): the plans of moves.h and swap_star_moves.cpp.
const char* family_of(const move_plan& m) {
  if (m.routes == 1) return m.plan[0].count == 3 ? "2-opt" : "relocation within a route";
  if (m.routes == 3) return "ejection chain";
  const int32_t a = m.plan[0].count, b = m.plan[1].count;
  if (a == 2 && b == 2) return "2-opt*";
  if (a == 2 && b == 3) return "relocation";
  if (a == 3 && b == 3) return "swap (or SWAP* into each other's place)";
  return "SWAP* (or ejection chain back into the first route)";
}

std::string describe(const move_plan& m) {
  std::string text;
  for (int32_t p = 0; p < m.routes; ++p) {
    const route_plan& plan = m.plan[p];
    text += (p > 0 ? "; route " : "route ") + std::to_string(plan.r) + " made of";
    for (int32_t g = 0; g < plan.count; ++g) {
      const segment& part = plan.part[g];
      text += " r" + std::to_string(part.r) + "[" + std::to_string(part.lo) + ".." +
              std::to_string(part.hi) + (part.reversed ? " reversed]" : "]");
    }
  }
  return text;
}

}  // namespace

walked_routes walk_move_routes(const search_instance& inst, const solution& s, const move_plan& m,
                               const cost_evaluator& costs) {
  walked_routes out;
  for (int32_t p = 0; p < m.routes; ++p) {
    const route_data& rd = s.routes[m.plan[p].r];
    double length = 0, magnitude = 0;
    int32_t load = 0;
    for (size_t q = 1; q < rd.node.size(); ++q) {
      const double d = leg(inst, rd.node[q - 1], rd.node[q]);
      length += d;
      magnitude += std::fabs(d);
      if (q + 1 < rd.node.size()) load += inst.demand[rd.node[q]];  // not the closing depot
    }
    const double penalty = costs.penalty({length, load, rd.size()});
    out.cost += length + penalty;
    out.magnitude += magnitude + std::fabs(penalty);
    if (costs.duration_limited()) {
      // The duration's excess is weighed: so is the rounding of its sum.
      const route_limits& limits = costs.limits();
      out.magnitude +=
          costs.duration_weight() * (magnitude + limits.service_time * rd.size() + limits.duration);
    }
    out.most_legs = std::max(out.most_legs, static_cast<int32_t>(rd.node.size()) - 1);
  }
  return out;
}

void check_claimed_gain(const move_plan& m, const walked_routes& before,
                        const walked_routes& after) {
  const double made = after.cost - before.cost;
  // The legs are floats, exact in double: only the additions round.  A sum
  // of L terms is within L/2 ulps of its magnitude; the claim takes up to a
  // dozen differences of prefix sums of at most L legs (each within L ulps)
  // and legs, the walk one sum a route, so both are within 10 (L + 2)
  // epsilons of the magnitude of the routes before and after.  16 leaves
  // room; a wrong claim is off by a leg or a unit of overload.
  const int32_t legs = std::max(before.most_legs, after.most_legs);
  const double allowed = 16.0 * (legs + 2) * DBL_EPSILON * (before.magnitude + after.magnitude);
  if (std::fabs(made - m.delta) <= allowed) return;
  std::fprintf(stderr,
               "local search: a %s move claimed a change of %.17g in distance + penalties "
               "but made %.17g (rounding allows %.3g): %s\n",
               family_of(m), m.delta, made, allowed, describe(m).c_str());
  std::abort();
}

}  // namespace cvrp::solve
