// The route search as a whole: ruin and recreate keep the solution whole,
// the answer is feasible and valid, a seed fixes the run, must_stop ends it.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/route_vector.h"
#include "search_fixture.h"
#include "solve/search/annealing_schedule.h"
#include "solve/search/recreate.h"
#include "solve/search/repair.h"
#include "solve/search/route_search.h"
#include "solve/search/ruin.h"

using namespace cvrp;
using namespace cvrp::solve;

namespace {

// The largest route load of a route vector, walked independently.
int32_t largest_load(const search_instance& inst, const std::vector<int32_t>& v) {
  int32_t load = 0, largest = 0;
  for (const int32_t c : v) {
    load = c == 0 ? 0 : load + inst.demand[c];
    largest = std::max(largest, load);
  }
  return largest;
}

int32_t zeros(const std::vector<int32_t>& v) {
  return static_cast<int32_t>(std::count(v.begin(), v.end(), 0));
}

search_settings settings_for(int32_t routes, int64_t iterations, uint32_t seed) {
  search_settings s;
  s.routes = routes;
  s.seed = seed;
  s.max_iterations = iterations;
  s.time_budget = 1e9;   // never reached: the iterations bound the run
  s.check_gains = true;  // every move of every descent as it claimed
  return s;
}

}  // namespace

// Many ruins and recreates, blinks frequent and capacity too small to hold
// everyone (so recreate must overload): each customer stays exactly once,
// every prefix load and length stays that of a fresh walk, and every route
// that changed is on the dirty list.
TEST(SearchRun, RuinAndRecreateKeepEveryCustomerOnce) {
  for (const int32_t capacity : {40, 12}) {
    SCOPED_TRACE(capacity);
    search_fixture f(40, capacity, false, true, 4);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, 8);
    solution s = routes_of_sizes(inst, {10, 0, 12, 1, 17}, 9);
    random_source rng(3);
    int64_t clock = 0;
    for (int32_t round = 0; round < 300; ++round) {
      const solution before = s;
      std::vector<int32_t> removed, touched;
      ruin_strings(inst, nb, s, 0, 6, 5, 0.3, rng, clock, removed, touched);
      ASSERT_FALSE(removed.empty());
      for (const int32_t c : removed) EXPECT_EQ(s.route_of[c], -1);
      order_for_insertion(inst, removed, rng);
      recreate_greedy(inst, nb, s, removed, cost_evaluator(inst, 3.0, 1), 0.3, rng, clock, touched);
      expect_consistent(inst, s);
      for (size_t r = 0; r < s.routes.size(); ++r) {
        if (!s.is_dirty[r]) {
          EXPECT_EQ(s.routes[r].node, before.routes[r].node);
        }
      }
      clear_dirty(s);
    }
  }
}

// A route vector and back: the same routes, empty ones moved to the end,
// padded to the routes asked for; more routes in the vector are kept.
TEST(SearchRun, RouteVectorConversionBothWays) {
  search_fixture f(6, 100, true, false, 1);
  const std::vector<int32_t> v{0, 3, 1, 0, 0, 5, 0, 2, 4, 6, 0};
  const solution s = from_route_vector(f.instance, v, 3);
  ASSERT_EQ(s.routes.size(), 4u);  // the vector's four, above the three asked for
  expect_consistent(f.instance, s);
  EXPECT_EQ(to_route_vector(s, 4), (std::vector<int32_t>{0, 3, 1, 0, 5, 0, 2, 4, 6, 0, 0}));
  EXPECT_EQ(to_route_vector(s, 6), (std::vector<int32_t>{0, 3, 1, 0, 5, 0, 2, 4, 6, 0, 0, 0, 0}));
  EXPECT_EQ(total_length(s), route_vector_length(f.instance, v));  // integers: exact
}

// With room enough the answer is feasible, a valid route vector of the
// routes asked for, its distance its legs' sum; with too little room it is
// the least bad one, said infeasible, still valid.
TEST(SearchRun, AnswerIsValidAndFeasibleWhenItCanBe) {
  search_fixture f(30, 30, true, false, 6);
  const search_instance& inst = f.instance;
  const neighbour_lists nb = make_neighbour_lists(inst, 10);
  int32_t total = 0;
  for (int32_t c = 1; c <= inst.n; ++c) total += inst.demand[c];
  const int32_t least = (total + inst.capacity - 1) / inst.capacity;
  struct run_case {
    int32_t routes;
    bool feasible;
  };
  for (const run_case c : {run_case{least + 2, true}, run_case{least - 1, false}}) {
    SCOPED_TRACE(c.routes);
    const search_outcome out = route_search(inst, nb, settings_for(c.routes, 200, 1), {}, {});
    ASSERT_EQ(static_cast<int32_t>(out.best.size()), inst.n + c.routes + 1);
    EXPECT_TRUE(is_valid_route_vector(static_cast<int32_t>(out.best.size()), out.best.data(),
                                      inst.n, c.routes));
    EXPECT_EQ(out.feasible, c.feasible);
    EXPECT_EQ(largest_load(inst, out.best) <= inst.capacity, c.feasible);
    EXPECT_EQ(out.distance, route_vector_length(inst, out.best));
    EXPECT_EQ(out.iterations, 200);
    EXPECT_FALSE(out.stopped);
  }
}

// Under max_iterations a seed fixes the run: the same answer and counts.
TEST(SearchRun, SameSeedSameRun) {
  search_fixture f(40, 35, false, true, 8);
  const neighbour_lists nb = make_neighbour_lists(f.instance, 12);
  const search_settings s = settings_for(9, 300, 42);
  const search_outcome a = route_search(f.instance, nb, s, {}, {});
  const search_outcome b = route_search(f.instance, nb, s, {}, {});
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.iterations, b.iterations);
  EXPECT_EQ(a.moves_evaluated, b.moves_evaluated);
  EXPECT_EQ(a.descents, b.descents);
}

// must_stop ends the run at its first true, with the best so far; the new
// bests came in time order, each shorter, the last one the answer.
TEST(SearchRun, MustStopEndsTheRunWithTheBestSoFar) {
  search_fixture f(40, 35, true, false, 10);
  const neighbour_lists nb = make_neighbour_lists(f.instance, 12);
  search_settings s = settings_for(9, 0, 5);  // a time budget never reached
  int32_t calls = 0, calls_after_true = 0;
  std::vector<double> lengths, times;
  search_callbacks cb;
  cb.must_stop = [&] {
    if (calls >= 50) ++calls_after_true;
    return ++calls > 50;
  };
  cb.new_best = [&](double seconds, const std::vector<int32_t>& v) {
    times.push_back(seconds);
    lengths.push_back(route_vector_length(f.instance, v));
  };
  const search_outcome out = route_search(f.instance, nb, s, {}, cb);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(calls_after_true, 1);
  EXPECT_LE(out.iterations, 50);
  ASSERT_TRUE(out.feasible);
  ASSERT_FALSE(lengths.empty());
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  for (size_t i = 1; i < lengths.size(); ++i) EXPECT_LT(lengths[i], lengths[i - 1]);
  EXPECT_EQ(lengths.back(), out.distance);
}

// An initial route vector is the start: with no budget the answer is its
// descent, no longer than it, with its routes even above settings.routes.
TEST(SearchRun, InitialSolutionIsTheStart) {
  search_fixture f(20, 1000, true, false, 12);
  const neighbour_lists nb = make_neighbour_lists(f.instance, 8);
  std::vector<int32_t> initial{0};
  for (int32_t c = 1; c <= 20; ++c) initial.push_back(c);
  initial.insert(initial.end(), {0, 0, 0, 0});  // four routes, three of them empty
  search_settings s = settings_for(2, 0, 1);
  s.time_budget = 0;
  const search_outcome out = route_search(f.instance, nb, s, initial, {});
  EXPECT_EQ(out.iterations, 0);
  EXPECT_EQ(zeros(out.best), 5);
  EXPECT_LT(out.distance, route_vector_length(f.instance, initial));
}

// A schedule with no scale (every customer's neighbours at distance 0) is
// descents alone, never a temperature of NaN that would refuse every
// candidate; an ordinary one falls from its start to its end.
TEST(SearchRun, ScheduleWithoutScaleIsZeroNotNaN) {
  struct schedule_case {
    annealing_schedule schedule;
    double progress;
    double expected;
  };
  // clang-format off
  const schedule_case cases[] = {
    {{0, 0}, 0.0, 0.0},  {{0, 0}, 0.5, 0.0},
    {{4, 1}, 0.0, 4.0},  {{4, 1}, 0.5, 2.0},  {{4, 1}, 1.0, 1.0},  {{4, 1}, 2.0, 1.0},
  };
  // clang-format on
  for (const schedule_case& c : cases) {
    SCOPED_TRACE(c.progress);
    // 4 (1/4)^0.5 = 2 exactly: pow of a power of two to a half is exact.
    EXPECT_EQ(temperature(c.schedule, c.progress), c.expected);
  }
}

// Repair moves a customer of an overloaded route to a route with room for
// it, a route filled exactly to capacity included, and never beyond: route 0
// holds demands 6 + 5 against a capacity of 10, route 1 the rest.
TEST(SearchRun, RepairFillsARouteUpToItsCapacity) {
  struct repair_case {
    const char* name;
    int32_t demand_in_route_1;
    int32_t moves;
    int64_t overload_after;
  };
  const repair_case cases[] = {{"the 5 fills route 1 to 10", 5, 1, 0},
                               {"the 5 would fill it to 11", 6, 0, 1}};
  for (const repair_case& c : cases) {
    SCOPED_TRACE(c.name);
    search_fixture f(3, 10, true, false, 1);
    f.demand = {0, 6, 5, c.demand_in_route_1};
    f.instance.demand = f.demand.data();
    const search_instance& inst = f.instance;
    solution s = make_empty_solution(inst.n, 2);
    set_route(inst, s, 0, {1, 2}, 0);
    set_route(inst, s, 1, {3}, 0);
    int64_t clock = 0;
    std::vector<int32_t> touched;
    EXPECT_EQ(repair_infeasible(inst, s, clock, touched), c.moves);
    EXPECT_EQ(total_overload(s, inst.capacity), c.overload_after);
    expect_consistent(inst, s);
    if (c.moves > 0) {
      EXPECT_EQ(s.route_of[2], 1);
    }
  }
}
