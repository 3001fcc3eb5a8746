// Taking a route out of a feasible solution: the lightest route emptied and
// its customers put back within the other routes' room, or the solution
// left as it was when they do not fit.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "search_fixture.h"
#include "solve/search/route_elimination.h"

using namespace cvrp::solve;

namespace {

int32_t used_routes(const solution& s) {
  return static_cast<int32_t>(s.routes.size() - s.empty.size());
}

int32_t total_demand(const search_instance& inst) {
  return std::accumulate(inst.demand + 1, inst.demand + inst.n + 1, 0);
}

std::vector<std::vector<int32_t>> routes_of(const solution& s) {
  std::vector<std::vector<int32_t>> out;
  for (const route_data& rd : s.routes) out.emplace_back(rd.node.begin() + 1, rd.node.end() - 1);
  return out;
}

}  // namespace

TEST(RouteElimination, FewestRoutesByTotalDemandRoundUp) {
  search_fixture f(12, 10, true, false, 3);
  struct demand_case {
    int32_t each, capacity, routes;
  };
  for (const demand_case c : {demand_case{1, 12, 1}, demand_case{1, 11, 2}, demand_case{5, 10, 6},
                              demand_case{7, 10, 9}}) {
    std::fill(f.demand.begin() + 1, f.demand.end(), c.each);
    f.instance.capacity = c.capacity;
    EXPECT_EQ(routes_by_total_demand(f.instance), c.routes) << c.each << " " << c.capacity;
  }
}

// The routes have room between them for the lightest one's customers (one
// route fewer is a tight fit in some cases): it goes, every customer is
// placed once, every route within capacity, and the lightest is the one
// emptied.
TEST(RouteElimination, EmptiesTheLightestRouteIntoTheOthers) {
  struct fit_case {
    std::vector<int32_t> sizes;
    int32_t slack;  // capacity above the total over the routes that remain
  };
  for (const fit_case& c :
       {fit_case{{10, 10, 6, 4}, 8}, fit_case{{8, 8, 8, 3, 3}, 2}, fit_case{{15, 15, 2}, 1}}) {
    SCOPED_TRACE(c.sizes.size());
    const int32_t n = std::accumulate(c.sizes.begin(), c.sizes.end(), 0);
    search_fixture f(n, 1, true, false, 11);
    const search_instance& inst = f.instance;
    const int32_t remaining = static_cast<int32_t>(c.sizes.size()) - 1;
    solution s = routes_of_sizes(inst, c.sizes, 5);
    int32_t heaviest = 0;
    for (const route_data& rd : s.routes) heaviest = std::max(heaviest, rd.total_load());
    f.instance.capacity =
        std::max(heaviest, (total_demand(inst) + remaining - 1) / remaining + c.slack);
    s = routes_of_sizes(inst, c.sizes, 5);  // loads priced at the capacity above
    ASSERT_TRUE(is_feasible(s));
    int32_t lightest = 0;
    for (int32_t r = 1; r < static_cast<int32_t>(s.routes.size()); ++r)
      if (s.routes[r].total_load() < s.routes[lightest].total_load()) lightest = r;
    const neighbour_lists nb = make_neighbour_lists(inst, 10);
    elimination_settings settings;
    settings.max_iterations = 5000;
    random_source rng(7);
    int64_t clock = 1, iterations = 0;
    ASSERT_TRUE(eliminate_route(inst, nb, s, settings, cost_evaluator(inst, 100, 100), rng, clock,
                                iterations, {}));
    expect_consistent(inst, s);
    EXPECT_TRUE(is_feasible(s));
    EXPECT_EQ(used_routes(s), remaining);
    EXPECT_EQ(s.routes[lightest].size(), 0);
    EXPECT_GT(iterations, 0);
    EXPECT_LE(iterations, settings.max_iterations);
  }
}

// When the customers cannot all fit in one route fewer, or the run must
// stop, the try ends with the solution as it was and reports that.  With
// demands of 6 no two customers share a truck; with routes of 6 + 4, 6 + 4
// and 4, a customer aside can trade places with another, so iterations are
// accepted and rejected with a customer aside, and the ruin starts from
// customers aside that a rejected iteration had placed.
TEST(RouteElimination, LeavesTheSolutionAsItWasWhenTheCustomersDoNotFit) {
  struct misfit_case {
    std::vector<int32_t> demands, sizes;
    bool stop;
  };
  for (const misfit_case& c : {misfit_case{{6, 6, 6, 6}, {1, 1, 1, 1}, false},
                               misfit_case{{6, 6, 6, 6}, {1, 1, 1, 1}, true},
                               misfit_case{{6, 4, 6, 4, 4}, {2, 2, 1}, false}}) {
    SCOPED_TRACE(c.demands.size() * 2 + c.stop);
    const int32_t n = static_cast<int32_t>(c.demands.size());
    search_fixture f(n, 10, true, false, 2);
    std::copy(c.demands.begin(), c.demands.end(), f.demand.begin() + 1);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, n - 1);
    // The customers in their order, so that the demands fall as listed
    // (in the last case routes of 6 + 4, 6 + 4 and 4).
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    solution s = routes_in_order(inst, order, c.sizes);
    ASSERT_TRUE(is_feasible(s));
    const auto before = routes_of(s);
    elimination_settings settings;
    settings.max_iterations = 200;
    random_source rng(1);
    int64_t clock = 1, iterations = 0;
    const bool stop = c.stop;
    EXPECT_FALSE(eliminate_route(inst, nb, s, settings, cost_evaluator(inst, 100, 100), rng, clock,
                                 iterations, [stop] { return stop; }));
    EXPECT_EQ(routes_of(s), before);
    expect_consistent(inst, s);
    EXPECT_EQ(iterations, stop ? 0 : settings.max_iterations);
  }
}
