#include "solve/routes/segments.h"

namespace cvrp::solve {

void plan_customers(const solution& s, const route_plan& p, std::vector<int32_t>& out) {
  out.clear();
  for (int32_t i = 0; i < p.count; ++i) {
    const segment& g = p.part[i];
    const route_data& rd = s.routes[g.r];
    if (g.reversed) {
      for (int32_t q = g.hi; q >= g.lo; --q) {
        if (rd.node[q] != 0) out.push_back(rd.node[q]);
      }
    } else {
      for (int32_t q = g.lo; q <= g.hi; ++q) {
        if (rd.node[q] != 0) out.push_back(rd.node[q]);
      }
    }
  }
}

void price_move(const search_instance& inst, const solution& s, const cost_evaluator& costs,
                move_plan& m) {
  double delta = 0;
  for (int32_t i = 0; i < m.routes; ++i) {
    const route_plan& p = m.plan[i];
    const route_data& old = s.routes[p.r];
    const route_summary now = price(inst, s, p);
    delta += now.length - old.length();
    delta += costs.penalty(now) - costs.penalty(summary_of(old));
  }
  m.delta = delta;
}

void apply_move(const search_instance& inst, solution& s, const move_plan& m, int64_t stamp,
                move_scratch& scratch) {
  for (int32_t i = 0; i < m.routes; ++i) plan_customers(s, m.plan[i], scratch[i]);
  for (int32_t i = 0; i < m.routes; ++i) set_route(inst, s, m.plan[i].r, scratch[i], stamp);
}

}  // namespace cvrp::solve
