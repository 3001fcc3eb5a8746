// The parts that steer ils: the overload weight's control, the annealing's
// acceptance and temperature, the ruin's strings and seed, recreate's blinks
// and its orders of insertion.  Small direct tests; where a rule is a
// chance, many draws from a fixed seed against the chance's expected share,
// within five standard deviations of a share of that many draws (the seed
// fixes the outcome; at that tolerance all but freak seeds would pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "search_fixture.h"
#include "solve/search/annealing_schedule.h"
#include "solve/search/penalty_control.h"
#include "solve/search/recreate.h"
#include "solve/search/ruin.h"

using namespace cvrp::solve;

namespace {

// Five standard deviations of the share of `draws` events of chance p.
double five_sigma(double p, int32_t draws) { return 5 * std::sqrt(p * (1 - p) / draws); }

// A control checked every 20 candidates, its weight within [1, 100].
penalty_control control_at(double weight, double target) {
  penalty_control control;
  control.weight = weight;
  control.lowest = 1;
  control.highest = 100;
  control.target = target;
  control.period = 20;
  return control;
}

// One period of candidates, `feasible` of them feasible; true when the
// weight changed at its last candidate.
bool record_period(penalty_control& control, int32_t feasible) {
  bool changed = false;
  for (int32_t i = 0; i < control.period; ++i) {
    const bool changed_now = record_candidate(control, i < feasible);
    if (i + 1 < control.period) {
      EXPECT_FALSE(changed_now) << "before the period's end";
    }
    changed = changed_now;
  }
  return changed;
}

// The customers of s in route order, route by route.
std::vector<std::vector<int32_t>> routes_of(const solution& s) {
  std::vector<std::vector<int32_t>> out;
  for (const route_data& rd : s.routes) out.emplace_back(rd.node.begin() + 1, rd.node.end() - 1);
  return out;
}

// The cost of putting c between a and b.
double insertion_cost(const search_instance& inst, int32_t a, int32_t c, int32_t b) {
  return leg(inst, a, c) + leg(inst, c, b) - leg(inst, a, b);
}

// The cheapest place for c among every place of every route of s.
double cheapest_insertion(const search_instance& inst, const solution& s, int32_t c) {
  double cheapest = INFINITY;
  for (const route_data& rd : s.routes) {
    for (size_t p = 0; p + 1 < rd.node.size(); ++p)
      cheapest = std::min(cheapest, insertion_cost(inst, rd.node[p], c, rd.node[p + 1]));
  }
  return cheapest;
}

}  // namespace

// Every `period` candidates the weight moves against the share of feasible
// ones: up when too few, down when too many, not within 0.05 of the target.
// A target of 1 (the search's until something feasible is found) never
// lowers it while every candidate is feasible.
TEST(SearchSteering, OverloadWeightFollowsTheShareOfFeasibleCandidates) {
  struct weight_case {
    double target;
    int32_t feasible;  // of the period's 20
    int32_t direction;
  };
  // clang-format off
  const weight_case cases[] = {
    {0.5, 0, +1},  {0.5, 8, +1},  {0.5, 10, 0}, {0.52, 10, 0}, {0.48, 10, 0}, {0.5, 12, -1},
    {0.5, 20, -1}, {1.0, 20, 0},  {1.0, 18, +1}, {0.0, 0, 0},   {0.0, 2, -1},
  };
  // clang-format on
  for (const weight_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << ", feasible " << c.feasible);
    penalty_control control = control_at(10, c.target);
    const bool changed = record_period(control, c.feasible);
    EXPECT_EQ(changed, c.direction != 0);
    if (c.direction > 0) {
      EXPECT_GT(control.weight, 10);
    } else if (c.direction < 0) {
      EXPECT_LT(control.weight, 10);
    } else {
      EXPECT_EQ(control.weight, 10);
    }
  }
}

// Each period is judged alone: a period of none feasible, then one of all.
TEST(SearchSteering, OverloadWeightJudgesEachPeriodAfresh) {
  penalty_control control = control_at(10, 0.5);
  record_period(control, 0);
  const double raised = control.weight;
  EXPECT_GT(raised, 10);
  record_period(control, 20);
  EXPECT_LT(control.weight, raised);
}

// The weight never leaves [lowest, highest]: it stops at either bound.
TEST(SearchSteering, OverloadWeightStaysWithinItsBounds) {
  struct bound_case {
    double weight;
    int32_t feasible;
    double expected;
  };
  const bound_case cases[] = {{100, 0, 100}, {99, 0, 100}, {1, 20, 1}, {1.01, 20, 1}};
  for (const bound_case& c : cases) {
    SCOPED_TRACE(c.weight);
    penalty_control control = control_at(c.weight, 0.5);
    for (int32_t period = 0; period < 3; ++period) record_period(control, c.feasible);
    EXPECT_EQ(control.weight, c.expected);
  }
}

// The share wanted is every candidate while nothing feasible is known
// (whatever the run's target), the run's target once something is.
TEST(SearchSteering, PenaltyTargetIsAllFeasibleUntilAFeasibleIsKnown) {
  struct target_case {
    bool feasible_known;
    double feasible_target, expected;
  };
  const target_case cases[] = {
      {false, 0.4, 1.0}, {false, 0.0, 1.0}, {true, 0.4, 0.4}, {true, 0.0, 0.0}};
  for (const target_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "known " << c.feasible_known << ", " << c.feasible_target);
    EXPECT_EQ(penalty_target(c.feasible_known, c.feasible_target), c.expected);
  }
}

// A run's control: bounds a hundredth and a thousand times its first
// weight, and a period of at least one candidate.
TEST(SearchSteering, FirstControlBoundsItsFirstWeight) {
  search_fixture f(12, 30, true, false, 2);
  const penalty_control control = first_penalty_control(f.instance, 0.4, 0);
  EXPECT_EQ(control.weight, first_overload_weight(f.instance));
  EXPECT_GT(control.weight, 0);
  EXPECT_EQ(control.lowest, control.weight / 100);
  EXPECT_EQ(control.highest, control.weight * 1000);
  EXPECT_EQ(control.target, 0.4);
  EXPECT_EQ(control.period, 1);
}

// A better candidate is always accepted, at any temperature; at
// temperature 0 a worse or equal one never is.
TEST(SearchSteering, AcceptanceTakesBetterAlwaysAndWorseNeverWhenCold) {
  struct sure_case {
    double candidate, current, temperature;
    bool accepted;
  };
  // clang-format off
  const sure_case cases[] = {
    {9, 10, 0, true}, {9, 10, 1, true}, {9.999, 10, 1e-9, true}, {-5, 10, 1e6, true},
    {11, 10, 0, false}, {10, 10, 0, false}, {10.001, 10, 0, false},
  };
  // clang-format on
  random_source rng(11);
  for (const sure_case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.candidate << " over " << c.current << " at " << c.temperature);
    int32_t accepted = 0;
    for (int32_t i = 0; i < 2000; ++i)
      accepted += accept(c.candidate, c.current, c.temperature, rng);
    EXPECT_EQ(accepted, c.accepted ? 2000 : 0);
  }
}

// A candidate worse by delta is accepted at temperature T with chance
// exp(-delta / T).
TEST(SearchSteering, AcceptanceTakesWorseAtTheAnnealingsChance) {
  struct chance_case {
    double delta, temperature;
  };
  const chance_case cases[] = {{1, 1}, {2, 1}, {1, 4}, {3, 0.5}, {5, 10}, {0.1, 100}};
  constexpr int32_t draws = 20000;
  random_source rng(5);
  for (const chance_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << " at " << c.temperature);
    int32_t accepted = 0;
    for (int32_t i = 0; i < draws; ++i) accepted += accept(50 + c.delta, 50, c.temperature, rng);
    const double expected = std::exp(-c.delta / c.temperature);
    EXPECT_NEAR(static_cast<double>(accepted) / draws, expected, five_sigma(expected, draws));
  }
}

// The temperature starts at `start`, ends at `end` and falls geometrically
// between (halving every quarter from 16 to 1), held at the ends outside
// [0, 1].  Exact: every power here is of two.
TEST(SearchSteering, TemperatureFallsGeometricallyFromStartToEnd) {
  const annealing_schedule schedule{16, 1};
  struct progress_case {
    double progress, expected;
  };
  const progress_case cases[] = {{0, 16}, {0.25, 8},  {0.5, 4}, {0.75, 2},
                                 {1, 1},  {-0.5, 16}, {1.5, 1}, {-INFINITY, 16}};
  for (const progress_case& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(temperature(schedule, c.progress), c.expected);
  }
  // Cooled by half the run: twice as fast, then held at the end.
  const annealing_schedule early{16, 1, 0.5};
  const progress_case early_cases[] = {{0, 16}, {0.125, 8}, {0.25, 4}, {0.5, 1}, {0.75, 1}, {1, 1}};
  for (const progress_case& c : early_cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(temperature(early, c.progress), c.expected);
  }
}

// The run's temperatures are multiples of the mean distance of a customer
// to its neighbours; where that is 0 (every customer on one point), of the
// overload's first weight: the depot's return trips per unit of demand.
TEST(SearchSteering, TemperatureIsScaledByTheNeighboursMeanDistance) {
  search_fixture f(30, 40, false, false, 3);
  const neighbour_lists nb = make_neighbour_lists(f.instance, 8);
  ASSERT_GT(nb.mean_distance, 0);
  const annealing_schedule spread = scaled_schedule(2, 0.02, 1, f.instance, nb);
  EXPECT_EQ(spread.start, 2 * nb.mean_distance);
  EXPECT_EQ(spread.end, 0.02 * nb.mean_distance);

  // Four customers on one point, 10 from the depot, demands 1 + 2 + 3 + 2:
  // trips of 80 for 8 units of demand.
  const int32_t n = 4;
  std::vector<float> cells((n + 1) * (n + 1), 0);
  std::vector<const float*> rows;
  for (int32_t i = 0; i <= n; ++i) {
    if (i > 0) cells[i] = cells[i * (n + 1)] = 10;
    rows.push_back(cells.data() + i * (n + 1));
  }
  const std::vector<int32_t> demand{0, 1, 2, 3, 2};
  const search_instance stacked{n, rows.data(), demand.data(), 5};
  const neighbour_lists stacked_nb = make_neighbour_lists(stacked, 3);
  ASSERT_EQ(stacked_nb.mean_distance, 0);
  const annealing_schedule schedule = scaled_schedule(2, 0.02, 1, stacked, stacked_nb);
  EXPECT_EQ(schedule.start, 2 * 10.0);
  EXPECT_EQ(schedule.end, 0.02 * 10.0);
}

// Over many ruins of routes of one size: each cut route loses one string
// of consecutive customers, at most max_string_length long; the customers
// removed are those left out of their routes, about average_removed go a
// ruin, and the longest strings are as long as allowed.  Routes shorter
// than max_string_length cap the strings at their mean size, and more
// strings are cut to make up the average; on routes long enough, strings
// reach long_string_share of a route, but no more than 4/3 average_removed
// - 1 (25 of 100 here).  (The draws are made so that the mean is
// average_removed: 20.09, 10, 20, 20.29 and 19.5 exactly for these cases;
// the mean of 2000 ruins has a standard deviation of about 0.25, 0.12,
// 0.25, 0.3 and 0.3, so 1.25 is four of the largest.)
TEST(SearchSteering, RuinCutsShortContiguousStringsOfAboutTheAverage) {
  struct ruin_case {
    double average_removed;
    int32_t max_string_length;
    double long_string_share;
    int32_t route_size, longest;
  };
  for (const ruin_case c :
       {ruin_case{20, 10, 0.3, 10, 10}, ruin_case{10, 4, 0.3, 10, 4}, ruin_case{20, 10, 0.3, 4, 4},
        ruin_case{20, 10, 0.5, 40, 20}, ruin_case{20, 10, 0.5, 100, 25}}) {
    SCOPED_TRACE(testing::Message() << c.max_string_length << ", routes of " << c.route_size);
    search_fixture f(200, 1000, false, false, 7);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, 30);
    const solution start =
        routes_of_sizes(inst, std::vector<int32_t>(200 / c.route_size, c.route_size), 1);
    const std::vector<std::vector<int32_t>> before = routes_of(start);
    random_source rng(9);
    int64_t clock = 0, total_removed = 0;
    size_t longest_cut = 0;
    constexpr int32_t ruins = 2000;
    for (int32_t i = 0; i < ruins; ++i) {
      solution s = start;
      std::vector<int32_t> removed, touched;
      ruin_strings(inst, nb, s, 0, c.average_removed, c.max_string_length, c.long_string_share, rng,
                   clock, removed, touched);
      total_removed += static_cast<int64_t>(removed.size());
      const std::set<int32_t> gone(removed.begin(), removed.end());
      ASSERT_EQ(gone.size(), removed.size());
      for (size_t r = 0; r < before.size(); ++r) {
        // The route's customers removed: one run of consecutive positions.
        std::vector<size_t> cut;
        for (size_t p = 0; p < before[r].size(); ++p)
          if (gone.count(before[r][p])) cut.push_back(p);
        if (cut.empty()) continue;
        ASSERT_LE(static_cast<int32_t>(cut.size()), c.longest);
        longest_cut = std::max(longest_cut, cut.size());
        ASSERT_EQ(cut.back() - cut.front() + 1, cut.size()) << "route " << r << " cut apart";
        std::vector<int32_t> left = before[r];
        left.erase(left.begin() + cut.front(), left.begin() + cut.back() + 1);
        ASSERT_EQ(routes_of(s)[r], left);
      }
    }
    EXPECT_EQ(static_cast<int32_t>(longest_cut), c.longest);  // the bound is reached
    EXPECT_NEAR(static_cast<double>(total_removed) / ruins, c.average_removed, 1.25);
  }
}

// A ruin given a seed customer cuts the string through it.
TEST(SearchSteering, RuinStartsAtTheSeedCustomer) {
  search_fixture f(60, 1000, false, false, 8);
  const neighbour_lists nb = make_neighbour_lists(f.instance, 10);
  const solution start = routes_of_sizes(f.instance, {15, 15, 15, 15}, 2);
  random_source rng(4);
  int64_t clock = 0;
  for (int32_t seed = 1; seed <= f.instance.n; ++seed) {
    solution s = start;
    std::vector<int32_t> removed, touched;
    ruin_strings(f.instance, nb, s, seed, 3, 5, 0.3, rng, clock, removed, touched);
    EXPECT_NE(std::find(removed.begin(), removed.end(), seed), removed.end()) << seed;
  }
}

// While some route is overloaded, half the ruins start at one of its
// customers, each overloaded route as often and each of its customers
// drawn; the other half, and every ruin with no route overloaded, start at a
// customer the ruin draws (0).
TEST(SearchSteering, RuinSeedIsInAnOverloadedRouteHalfTheTime) {
  // Demands 1 to 10 against a capacity of 30: the routes of 10 are
  // overloaded, those of 2 are not.
  search_fixture f(26, 30, true, false, 5);
  const solution s = routes_of_sizes(f.instance, {10, 2, 10, 2, 2}, 3);
  ASSERT_EQ(s.infeasible, (std::set<int32_t>{0, 2}));
  constexpr int32_t draws = 20000;
  random_source rng(6);
  std::vector<int32_t> by_route(s.routes.size(), 0);
  std::set<int32_t> seeds;
  for (int32_t i = 0; i < draws; ++i) {
    const int32_t seed = ruin_seed(s, rng);
    if (seed == 0) continue;
    ++by_route[s.route_of[seed]];
    seeds.insert(seed);
  }
  EXPECT_EQ(by_route[1] + by_route[3] + by_route[4], 0);
  for (const int32_t r : {0, 2}) {
    EXPECT_NEAR(static_cast<double>(by_route[r]) / draws, 0.25, five_sigma(0.25, draws)) << r;
  }
  EXPECT_EQ(seeds.size(), 20u);  // every customer of the two routes

  const solution roomy = routes_of_sizes(f.instance, {3, 3, 3, 3, 3, 3, 3, 3, 2}, 3);
  ASSERT_TRUE(roomy.infeasible.empty());
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(ruin_seed(roomy, rng), 0);
}

// Without blinks each customer goes to its cheapest place; with a blink
// rate of 1/2 every place is priced with chance 1/2 (beside the depot) or
// 3/4 (seen from both its customers, neighbours alike), so the cheapest is
// missed in between a quarter and a half of the insertions.  Every
// customer is every other's neighbour and no route is empty, so recreate
// looks at every place; the capacity holds everyone.
TEST(SearchSteering, RecreateBlinksSkipPlacesAtTheirRate) {
  search_fixture f(30, 1000, false, false, 4);
  const search_instance& inst = f.instance;
  const neighbour_lists nb = make_neighbour_lists(inst, inst.n - 1);
  const solution start = routes_of_sizes(inst, {10, 10, 10}, 5);
  struct blink_case {
    double blink_rate, fewest_missed, most_missed;
  };
  constexpr int32_t rounds = 40, insertions = rounds * 30;
  const double tolerance = five_sigma(0.5, insertions);
  for (const blink_case c :
       {blink_case{0, 0, 0}, blink_case{0.5, 0.25 - tolerance, 0.5 + tolerance}}) {
    SCOPED_TRACE(c.blink_rate);
    random_source rng(8);
    int64_t clock = 0;
    int32_t missed = 0;
    for (int32_t round = 0; round < rounds; ++round) {
      for (int32_t customer = 1; customer <= inst.n; ++customer) {
        solution s = start;
        std::vector<int32_t> rest = routes_of(s)[s.route_of[customer]];
        rest.erase(std::find(rest.begin(), rest.end(), customer));
        const int32_t r = s.route_of[customer];
        s.route_of[customer] = -1;
        set_route(inst, s, r, rest, ++clock);
        const double cheapest = cheapest_insertion(inst, s, customer);
        std::vector<int32_t> touched;
        recreate_greedy(inst, nb, s, {customer}, cost_evaluator(inst, 1.0, 1), c.blink_rate, rng,
                        clock, touched);
        const route_data& to = s.routes[s.route_of[customer]];
        const int32_t p = s.pos_of[customer];
        const double cost = insertion_cost(inst, to.node[p - 1], customer, to.node[p + 1]);
        missed += cost > cheapest;  // the same sum as the cheapest's: exact when equal
      }
    }
    const double share = static_cast<double>(missed) / insertions;
    EXPECT_GE(share, c.fewest_missed);
    EXPECT_LE(share, c.most_missed);
  }
}

// The orders of insertion, each drawn at its chance: random (4 in 11; any
// customer first as often), by falling demand (4 in 11), far from the depot
// first (2 in 11) and near first (1 in 11); always the same customers.
TEST(SearchSteering, InsertionOrdersAreDrawnAtTheirChances) {
  search_fixture f(16, 100, false, false, 12);
  const search_instance& inst = f.instance;
  auto depot_leg = [&](int32_t c) { return leg(inst, 0, c) + leg(inst, c, 0); };
  std::vector<int32_t> customers;
  for (int32_t c = 1; c <= inst.n; ++c) customers.push_back(c);
  constexpr int32_t draws = 22000;
  random_source rng(13);
  int32_t by_demand = 0, far_first = 0, near_first = 0, random = 0;
  std::vector<int32_t> first_when_random(inst.n + 1, 0);
  for (int32_t i = 0; i < draws; ++i) {
    std::vector<int32_t> order = customers;
    order_for_insertion(inst, order, rng);
    ASSERT_TRUE(std::is_permutation(order.begin(), order.end(), customers.begin()));
    // A random order of 16 customers sorted by chance: about once in 16!.
    if (std::is_sorted(order.begin(), order.end(),
                       [&](int32_t a, int32_t b) { return inst.demand[a] > inst.demand[b]; })) {
      ++by_demand;
    } else if (std::is_sorted(order.begin(), order.end(),
                              [&](int32_t a, int32_t b) { return depot_leg(a) > depot_leg(b); })) {
      ++far_first;
    } else if (std::is_sorted(order.begin(), order.end(),
                              [&](int32_t a, int32_t b) { return depot_leg(a) < depot_leg(b); })) {
      ++near_first;
    } else {
      ++random;
      ++first_when_random[order.front()];
    }
  }
  struct kind_case {
    const char* kind;
    int32_t count;
    double chance;
  };
  const kind_case kinds[] = {{"random", random, 4.0 / 11},
                             {"by demand", by_demand, 4.0 / 11},
                             {"far first", far_first, 2.0 / 11},
                             {"near first", near_first, 1.0 / 11}};
  for (const kind_case& k : kinds) {
    EXPECT_NEAR(static_cast<double>(k.count) / draws, k.chance, five_sigma(k.chance, draws))
        << k.kind;
  }
  for (int32_t c = 1; c <= inst.n; ++c) {
    const double share = static_cast<double>(first_when_random[c]) / random;
    EXPECT_NEAR(share, 1.0 / inst.n, five_sigma(1.0 / inst.n, random)) << c;
  }
}
