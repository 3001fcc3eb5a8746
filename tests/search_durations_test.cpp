// Route-duration limits in the route search: a route's duration is its legs
// plus a service time at each customer, and the penalties, the repair, the
// insertion and the whole search all judge routes by it.  Customers stand
// on a line, so every distance and duration here is a whole number, worked
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "search_fixture.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/segments.h"
#include "solve/search/recreate.h"
#include "solve/search/repair.h"
#include "solve/search/route_search.h"

using namespace cvrp;
using namespace cvrp::solve;

namespace {

// The depot at 0 and customer i at x[i] on a line, |x_i - x_j| apart.
struct line_instance {
  std::vector<float> cells;
  std::vector<const float*> rows;
  std::vector<int32_t> demand;
  search_instance instance;

  line_instance(const std::vector<float>& x, int32_t capacity, route_limits limits) {
    const size_t nodes = x.size();
    cells.resize(nodes * nodes);
    for (size_t a = 0; a < nodes; ++a)
      for (size_t b = 0; b < nodes; ++b) cells[a * nodes + b] = std::fabs(x[a] - x[b]);
    for (size_t a = 0; a < nodes; ++a) rows.push_back(cells.data() + a * nodes);
    demand.assign(nodes, 1);
    demand[0] = 0;
    instance.n = static_cast<int32_t>(nodes) - 1;
    instance.dist = rows.data();
    instance.demand = demand.data();
    instance.capacity = capacity;
    instance.limits = limits;
  }
};

}  // namespace

// Route 0 is 0 -> 3 -> 5 -> 0: legs 3 + 2 + 5 = 10, two services of 4,
// duration 18, 3 above the limit of 15.  Route 1 is 0 -> 7 -> 0: 14 + 4 = 18
// too.  Route 2, 0 -> 1 -> 0, lasts 6.  The evaluator prices summaries so,
// and a plan of segments (reversed, the depot's ends) counts its customers.
TEST(SearchDurations, RoutesAreJudgedByTheirHandWorkedDurations) {
  line_instance line({0, 3, 5, 7, 1}, 10, {15, 4});
  const search_instance& inst = line.instance;
  solution s = make_empty_solution(inst.n, 3);
  set_route(inst, s, 0, {1, 2}, 0);
  set_route(inst, s, 1, {3}, 0);
  set_route(inst, s, 2, {4}, 0);
  EXPECT_EQ(s.infeasible, (std::set<int32_t>{0, 1}));
  EXPECT_EQ(total_duration_excess(s, inst.limits), 3.0 + 3.0);
  EXPECT_EQ(route_vector_duration_excess(inst, to_route_vector(s, 3)), 6.0);

  const cost_evaluator costs(inst, 2, 10);
  EXPECT_EQ(costs.penalty(summary_of(s.routes[0])), 30.0);
  EXPECT_EQ(costs.penalty(summary_of(s.routes[2])), 0.0);
  EXPECT_FALSE(costs.fits(summary_of(s.routes[0])));
  EXPECT_TRUE(costs.fits({11, 10, 1}));  // 11 + 4 = 15: at the limit is within it
  // Customer 4 (at 1) into route 0 between the depot and 3: no detour, one
  // more service: 3 + 4 = 7 more above the limit, at 10 each.
  EXPECT_EQ(costs.penalty_change({0, 2, 2}, {0, 3, 3}, [] { return 10.0; }), 40.0);
  EXPECT_EQ(costs.penalty(3, 3, [] { return 10.0; }), 10 * (10 + 3 * 4 - 15.0));

  // 0 -> 5 -> 3 -> 7 -> 0 from route 0 reversed and route 1's customer:
  // legs 5 + 2 + 4 + 7 = 18, three customers.
  const route_plan reversed_join = {0, 2, {{0, 1, 3, true}, {1, 1, 2, false}}};
  const route_summary joined = price(inst, s, reversed_join);
  EXPECT_EQ(joined.length, 18.0);
  EXPECT_EQ(joined.customers, 3);
  EXPECT_EQ(joined.load, 3);
  const route_plan depot_ends = {2, 2, {{2, 0, 0, false}, {0, 1, 3, false}}};
  EXPECT_EQ(price(inst, s, depot_ends).customers, 2);

  // Without a limit a service time changes nothing.
  line_instance free_line({0, 3, 5, 7, 1}, 10, {route_limits{}.duration, 4});
  solution t = make_empty_solution(4, 1);
  set_route(free_line.instance, t, 0, {1, 2, 3, 4}, 0);
  EXPECT_TRUE(t.infeasible.empty());
  EXPECT_EQ(cost_evaluator(free_line.instance, 2, 10).penalty(summary_of(t.routes[0])), 0.0);
}

// Repair moves a customer out of a route over its duration limit only to a
// route that stays within both limits.  Route 0, 0 -> 4 -> 6 -> 0, lasts
// 12 + 2 x 3 = 18 against 16; route 1 holds the customer at 1 (2 + 3 = 5).
// Customer 1 (at 4) moved beside it makes 0 -> 1 -> 4 -> 0, 8 + 6 = 14:
// within.  With a limit of 13 neither customer fits there, and nothing moves.
TEST(SearchDurations, RepairMovesOnlyWhereTheDurationStaysWithin) {
  struct repair_case {
    const char* name;
    double limit;
    int32_t moves;
  };
  const repair_case cases[] = {{"room for customer 1 beside 3", 16, 1},
                               {"no room anywhere", 13, 0}};
  for (const repair_case& c : cases) {
    SCOPED_TRACE(c.name);
    line_instance line({0, 4, 6, 1}, 10, {c.limit, 3});
    const search_instance& inst = line.instance;
    solution s = make_empty_solution(inst.n, 2);
    set_route(inst, s, 0, {1, 2}, 0);
    set_route(inst, s, 1, {3}, 0);
    int64_t clock = 0;
    std::vector<int32_t> touched;
    EXPECT_EQ(repair_infeasible(inst, s, clock, touched), c.moves);
    expect_consistent(inst, s);
    if (c.moves > 0) {
      EXPECT_EQ(s.route_of[1], 1);
      EXPECT_TRUE(s.infeasible.empty());
    } else {
      EXPECT_EQ(s.infeasible, (std::set<int32_t>{0}));
    }
  }
}

// Recreate prices the duration a place adds, service included.  Customer 3
// (at 11) beside customer 1 (at 10) costs a detour of 2, but that route
// would last 22 + 2 x 5 = 32 against 30; the empty route costs 22 and lasts
// 27.  At a duration weight of 100 the empty route is the cheaper.
TEST(SearchDurations, RecreateAvoidsAPlaceThatRunsOverTheLimit) {
  line_instance line({0, 10, -12, 11}, 10, {30, 5});
  const search_instance& inst = line.instance;
  const neighbour_lists nb = make_neighbour_lists(inst, 2);
  solution s = make_empty_solution(inst.n, 3);
  set_route(inst, s, 0, {1}, 0);
  set_route(inst, s, 1, {2}, 0);
  int64_t clock = 0;
  std::vector<int32_t> touched;
  random_source rng(1);
  recreate_greedy(inst, nb, s, {3}, cost_evaluator(inst, 1, 100), 0, rng, clock, touched);
  EXPECT_EQ(s.route_of[3], 2);
  EXPECT_TRUE(s.infeasible.empty());
  // At a weight of 0.1 the 2 above the limit cost 0.2: beside customer 1.
  set_route(inst, s, 2, {}, ++clock);
  s.route_of[3] = -1;
  recreate_greedy(inst, nb, s, {3}, cost_evaluator(inst, 1, 0.1), 0, rng, clock, touched);
  EXPECT_EQ(s.route_of[3], 0);
}

// A whole search on 30 customers whose duration limit, not their demands,
// sets the routes: it ends feasible, every route within the limit by a
// walk of its own.
TEST(SearchDurations, SearchEndsWithinTheDurationLimit) {
  search_fixture f(30, 1000, false, false, 21);
  f.instance.limits = {220, 10};
  const search_instance& inst = f.instance;
  const neighbour_lists nb = make_neighbour_lists(inst, 10);
  search_settings settings;
  settings.routes = 15;
  settings.seed = 3;
  settings.max_iterations = 300;
  settings.check_gains = true;
  const search_outcome out = route_search(inst, nb, settings, {}, {});
  ASSERT_TRUE(out.feasible);
  double length = 0;
  int32_t customers = 0;
  int32_t used = 0;
  for (size_t i = 1; i < out.best.size(); ++i) {
    length += leg(inst, out.best[i - 1], out.best[i]);
    if (out.best[i] != 0) {
      ++customers;
      continue;
    }
    EXPECT_LE(length + 10.0 * customers, 220.0);
    used += customers > 0;
    length = 0;
    customers = 0;
  }
  // The capacity alone would take one truck.
  EXPECT_GT(used, 1);
}
