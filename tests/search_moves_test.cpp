// The route search's moves: every constant-time delta against the changed
// routes walked afresh, and the local optimum of the descent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "search_fixture.h"
#include "solve/routes/gain_check.h"
#include "solve/routes/local_search.h"
#include "solve/routes/moves.h"
#include "solve/routes/swap_star_moves.h"

using namespace cvrp;
using namespace cvrp::solve;

namespace {

enum family { relocate, swap, long_swap, two_opt, to_empty, swap_star, ejection };

// Every move of family f for u and v (v unused for to_empty, every empty
// route, and for ejection chains, from u beside every customer on to the
// neighbours in `nb`).
std::vector<move_plan> moves_of(const search_instance& inst, const solution& s,
                                const cost_evaluator& costs, family f, int32_t u, int32_t v,
                                const neighbour_lists* nb = nullptr) {
  std::vector<move_plan> out;
  move_scan scan{inst, s, costs, {}, 0, &out};
  scan.best.delta = 0;
  switch (f) {
    case relocate: try_relocates(scan, u, v); break;
    case swap: try_swaps(scan, u, v); break;
    case long_swap:
      scan.longest_swap = 3;
      try_swaps(scan, u, v);
      break;
    case two_opt: try_two_opts(scan, u, v); break;
    case swap_star:
      if (s.route_of[u] != s.route_of[v]) {
        try_swap_star(scan, u, v, cheapest_gaps(inst, s.routes[s.route_of[v]], u),
                      cheapest_gaps(inst, s.routes[s.route_of[u]], v));
      }
      break;
    case ejection: {  // once per u, beside every other customer
      std::vector<int32_t> near;
      for (int32_t c = 1; c <= inst.n; ++c) {
        if (c != u) near.push_back(c);
      }
      try_ejections(scan, *nb, u, near);
      break;
    }
    case to_empty:
      for (size_t r = 0; r < s.routes.size(); ++r) {
        if (s.routes[r].size() == 0) try_relocates_to_empty(scan, u, static_cast<int32_t>(r));
      }
      break;
  }
  return out;
}

// The weight of a unit of duration above the limit, in the cases that have one.
constexpr double duration_weight = 1.5;

// A route's penalties, from its walked length: weight x its load above
// capacity, duration_weight x its duration above the limit.
double penalties(const search_instance& inst, const route_data& r, double weight) {
  double out = weight * std::max(0, r.total_load() - inst.capacity);
  if (inst.limits.duration_limited()) {
    const double duration = walked_length(inst, r) + inst.limits.service_time * r.size();
    out += duration_weight * std::max(0.0, duration - inst.limits.duration);
  }
  return out;
}

bool adjacent(const solution& s, int32_t u, int32_t v) {
  if (s.route_of[u] != s.route_of[v]) return false;
  return std::abs(s.pos_of[u] - s.pos_of[v]) == 1;
}

struct move_case {
  const char* name;
  int32_t n;
  std::vector<int32_t> sizes;  // route sizes, empty routes and one-customer routes among them
  bool integral;               // integer distances: every sum exact, deltas compared exactly
  bool asymmetric;
  double duration = 0;       // the routes' duration limit (service 7 a customer); 0: none
  bool from_points = false;  // distances computed from points, exactly symmetric
  int32_t capacity = 15;     // demands are 1-10: routes of 2 or more may be overloaded
};

// clang-format off
const move_case move_cases[] = {
  {"symmetric, integral, empty and single routes", 14, {0, 1, 2, 5, 6},  true,  false},
  {"asymmetric, integral",                         14, {6, 1, 0, 7},     true,  true},
  {"asymmetric, integral, empty and single routes", 14, {0, 1, 2, 5, 6},  true,  true},
  {"asymmetric, real distances",                   14, {3, 0, 8, 3},     false, true},
  {"one route only",                                9, {9},              true,  true},
  {"single customers",                              4, {1, 1, 1, 1, 0},  true,  true},
  {"duration limit, integral, empty and single",   14, {0, 1, 2, 5, 6},  true,  false, 180},
  {"duration limit, asymmetric, real distances",   14, {3, 0, 8, 3},     false, true,  150},
  {"computed from points",                         14, {3, 0, 8, 3},     false, false, 0,   true},
  {"computed from points, duration limit",         14, {0, 1, 2, 5, 6},  false, false, 170, true},
  {"nearly full routes, asymmetric",               14, {3, 3, 3, 3, 2},  true,  true,  0,   false, 18},
};
// clang-format on

}  // namespace

// Each move's delta equals the change of the walked lengths and overloads of
// the routes it rebuilds; its result holds every customer once, and the
// relocations and 2-opt moves make u and v adjacent, as they claim.  With
// real distances the prefix differences and the fresh walk add in different
// orders, so they may differ by rounding: 1e-9 relative to the total length.
TEST(SearchMoves, DeltasMatchRecomputedRoutes) {
  // Ejection chains priced, and those among them whose customer leaving v's
  // route was beside u's new place (a piece of that route is empty).
  int64_t chains = 0, chains_beside = 0;
  for (const move_case& c : move_cases) {
    SCOPED_TRACE(c.name);
    // Some routes overloaded, so the penalty part counts.
    search_fixture f(c.n, c.capacity, c.integral, c.asymmetric, 7);
    const search_instance& inst = f.instance;
    if (c.duration > 0) f.instance.limits = {c.duration, 7};
    if (c.from_points) f.compute_from_points();
    const solution s = routes_of_sizes(inst, c.sizes, 3);
    const neighbour_lists nb = make_neighbour_lists(inst, c.n - 1);
    const double weight = 2.5;
    const cost_evaluator costs(inst, weight, duration_weight);
    double total = 0;
    for (const route_data& r : s.routes) total += walked_length(inst, r);
    int64_t checked = 0;
    for (int32_t u = 1; u <= c.n; ++u) {
      for (int32_t v = 1; v <= c.n; ++v) {
        if (v == u) continue;
        for (family fam : {relocate, swap, long_swap, two_opt, to_empty, swap_star, ejection}) {
          if ((fam == to_empty || fam == ejection) && v != (u == 1 ? 2 : 1))
            continue;  // once per u
          for (const move_plan& m : moves_of(inst, s, costs, fam, u, v, &nb)) {
            solution after = s;
            move_scratch scratch;
            apply_move(inst, after, m, 1, scratch);
            expect_consistent(inst, after);
            double expected = 0;
            for (int32_t p = 0; p < m.routes; ++p) {
              const int32_t r = m.plan[p].r;
              expected += walked_length(inst, after.routes[r]) - walked_length(inst, s.routes[r]);
              expected +=
                  penalties(inst, after.routes[r], weight) - penalties(inst, s.routes[r], weight);
            }
            // The descent's own check passes every true claim, rounding and all.
            check_claimed_gain(m, walk_move_routes(inst, s, m, costs),
                               walk_move_routes(inst, after, m, costs));
            if (c.integral) {
              ASSERT_EQ(m.delta, expected) << "family " << fam << " u " << u << " v " << v;
            } else {
              ASSERT_NEAR(m.delta, expected, 1e-9 * total) << "family " << fam;
            }
            if (fam == relocate || fam == two_opt) {
              EXPECT_TRUE(adjacent(after, u, v)) << "family " << fam << " u " << u << " v " << v;
            }
            ++checked;
            if (fam == ejection) {
              ++chains;
              const route_plan& b = m.plan[1];
              chains_beside += std::any_of(b.part, b.part + b.count,
                                           [](const segment& g) { return g.lo > g.hi; });
            }
          }
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
  EXPECT_GT(chains_beside, 0);
  EXPECT_GT(chains, chains_beside);
}

// 2-opt inside a route prices, for u and v of one route, exactly the
// reversal of what follows the first of them up to the second, whenever
// they are not adjacent; two apart, that reversal turns "u x v" into
// "u v x", which no relocation for u and v makes.
TEST(SearchMoves, TwoOptInARouteReversesUpToTheOtherWheneverApart) {
  search_fixture f(12, 100, true, true, 5);
  const search_instance& inst = f.instance;
  const solution s = routes_of_sizes(inst, {9, 3}, 2);
  int64_t two_apart = 0;
  for (int32_t u = 1; u <= inst.n; ++u) {
    for (int32_t v = 1; v <= inst.n; ++v) {
      if (v == u || s.route_of[u] != s.route_of[v]) continue;
      SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
      const route_data& rd = s.routes[s.route_of[u]];
      const int32_t lo = std::min(s.pos_of[u], s.pos_of[v]),
                    hi = std::max(s.pos_of[u], s.pos_of[v]);
      const std::vector<move_plan> moves =
          moves_of(inst, s, cost_evaluator(inst, 1, 1), two_opt, u, v);
      if (hi - lo < 2) {
        EXPECT_TRUE(moves.empty());
        continue;
      }
      ASSERT_EQ(moves.size(), 1u);
      std::vector<int32_t> expected = rd.node;
      std::reverse(expected.begin() + lo + 1, expected.begin() + hi + 1);
      solution after = s;
      move_scratch scratch;
      apply_move(inst, after, moves.front(), 1, scratch);
      EXPECT_EQ(after.routes[s.route_of[u]].node, expected);
      two_apart += hi - lo == 2;
    }
  }
  EXPECT_GT(two_apart, 0);
}

// After a descent no move of any family, between any two customers (the
// neighbour lists hold everyone here), improves the penalised cost.
TEST(SearchMoves, DescentEndsAtALocalOptimum) {
  for (bool asymmetric : {false, true}) {
    SCOPED_TRACE(asymmetric ? "asymmetric" : "symmetric");
    search_fixture f(25, 30, true, asymmetric, 11);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, 24);
    solution s = routes_of_sizes(inst, {10, 0, 7, 8, 0}, 5);
    local_search ls = make_local_search(inst.n);
    ls.check_gains = true;
    ls.longest_swap = 3;
    random_source rng(1);
    const double weight = 4;
    wake_all(ls, s);
    ASSERT_TRUE(descend(inst, nb, s, cost_evaluator(inst, weight, 1), ls, rng, {}));
    EXPECT_GT(ls.moves_applied, 0);
    expect_consistent(inst, s);
    for (int32_t u = 1; u <= inst.n; ++u) {
      for (int32_t v = 1; v <= inst.n; ++v) {
        if (v == u) continue;
        for (family fam : {relocate, swap, long_swap, two_opt, to_empty, swap_star}) {
          for (const move_plan& m : moves_of(inst, s, cost_evaluator(inst, weight, 1), fam, u, v)) {
            EXPECT_GE(m.delta, 0) << "family " << fam << " u " << u << " v " << v;
          }
        }
      }
    }
  }
}

// Where the routes are nearly full, a customer that belongs in another
// route goes there only with a customer of that route moved on to make room.
// From a local optimum of every other family the chains still gain on some
// of these instances, and the descent with them ends shorter, every move's
// claim checked, at a local optimum of the other families.
TEST(SearchMoves, EjectionChainsGainBeyondTheOtherFamilies) {
  int32_t gained = 0;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // 30 customers of demands 1-10 (about 165 in all) in 9 routes of 20.
    search_fixture f(30, 20, true, false, seed);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, 29);
    solution s = routes_of_sizes(inst, {4, 4, 4, 3, 3, 3, 3, 3, 3}, seed);
    const double weight = 1000;
    const cost_evaluator costs(inst, weight, 1);
    const auto cost = [&] {
      double total = 0;
      for (const route_data& r : s.routes)
        total += walked_length(inst, r) + penalties(inst, r, weight);
      return total;
    };
    local_search ls = make_local_search(inst.n);
    ls.check_gains = true;
    random_source rng(seed);
    wake_all(ls, s);
    ASSERT_TRUE(descend(inst, nb, s, costs, ls, rng, {}));
    bool chain_gains = false;
    for (int32_t u = 1; u <= inst.n; ++u) {
      for (const move_plan& m : moves_of(inst, s, costs, ejection, u, 0, &nb))
        chain_gains = chain_gains || m.delta < -1e-7;
    }
    if (!chain_gains) continue;
    ++gained;
    const double before = cost();
    ls.ejections = true;
    wake_all(ls, s);
    ASSERT_TRUE(descend(inst, nb, s, costs, ls, rng, {}));
    expect_consistent(inst, s);
    EXPECT_LT(cost(), before);
    for (int32_t u = 1; u <= inst.n; ++u) {
      for (int32_t v = 1; v <= inst.n; ++v) {
        if (v == u) continue;
        for (family fam : {relocate, swap, two_opt, to_empty, swap_star}) {
          for (const move_plan& m : moves_of(inst, s, costs, fam, u, v)) {
            EXPECT_GE(m.delta, 0) << "family " << fam << " u " << u << " v " << v;
          }
        }
      }
    }
  }
  EXPECT_GT(gained, 0);
}

// A move that claims a change it does not make stops the descent with a
// message naming it, even when it is off by far less than a leg (real
// distances, so the allowance for rounding is not zero).
TEST(SearchMovesDeathTest, AClaimNotMadeAbortsNamingTheMove) {
  search_fixture f(14, 15, false, true, 7);
  const search_instance& inst = f.instance;
  const solution s = routes_of_sizes(inst, {3, 0, 8, 3}, 3);
  std::vector<move_plan> moves = moves_of(inst, s, cost_evaluator(inst, 2.5, 1), relocate, 1, 2);
  ASSERT_FALSE(moves.empty());
  move_plan m = moves.front();
  solution after = s;
  move_scratch scratch;
  apply_move(inst, after, m, 1, scratch);
  const walked_routes before = walk_move_routes(inst, s, m, cost_evaluator(inst, 2.5, 1));
  const walked_routes now = walk_move_routes(inst, after, m, cost_evaluator(inst, 2.5, 1));
  check_claimed_gain(m, before, now);  // the true claim passes
  m.delta += 1e-6;
  EXPECT_DEATH(check_claimed_gain(m, before, now), "local search: a relocation move claimed");
}

// The k nearest by both directions, nearest first, and the reverse lists
// name exactly the customers whose lists hold c.
TEST(SearchMoves, NeighbourListsAreTheNearestAndReversed) {
  search_fixture f(30, 30, false, true, 2);
  const search_instance& inst = f.instance;
  const neighbour_lists nb = make_neighbour_lists(inst, 6);
  ASSERT_EQ(nb.k, 6);
  auto both = [&](int32_t i, int32_t j) { return leg(inst, i, j) + leg(inst, j, i); };
  for (int32_t i = 1; i <= inst.n; ++i) {
    const int32_t* row = nb.of(i);
    for (int32_t r = 0; r < nb.k; ++r) EXPECT_NE(row[r], i);
    for (int32_t r = 1; r < nb.k; ++r) EXPECT_LE(both(i, row[r - 1]), both(i, row[r]));
    for (int32_t j = 1; j <= inst.n; ++j) {
      const bool listed = std::find(row, row + nb.k, j) != row + nb.k;
      if (j != i && !listed) {
        EXPECT_GE(both(i, j), both(i, row[nb.k - 1]));
      }
      const int32_t* by = nb.listed_by.data();
      EXPECT_EQ(listed,
                std::find(by + nb.starts[j], by + nb.starts[j + 1], i) != by + nb.starts[j + 1]);
    }
  }
  EXPECT_EQ(make_neighbour_lists(inst, 100).k, 29);  // at most n - 1
}

// The neighbours a run takes by default: 30 below 2,000 customers; from
// there a third of a mean route, within 20 and 30.
TEST(SearchMoves, DefaultNeighboursFollowTheSizeAndTheRoutes) {
  struct granular_case {
    int32_t n, routes, k;
  };
  for (const granular_case c :
       {granular_case{1999, 100, 30}, granular_case{2000, 100, 20}, granular_case{3000, 203, 20},
        granular_case{4000, 46, 29}, granular_case{4000, 53, 25}, granular_case{1000000, 1000, 30},
        granular_case{5000, 0, 30}}) {
    EXPECT_EQ(granular_for(c.n, c.routes), c.k) << c.n << " customers, " << c.routes << " routes";
  }
}

// Points in the plane take their lists from a k-d tree: the same lists as
// the scan of every pair of the matrix they make, ties by number and all.
// Integer points on a small grid give many equal distances, and repeated
// points distance 0.
TEST(SearchMoves, NeighbourListsOfPointsAreThoseOfTheirMatrix) {
  const distance_formula formulas[] = {distance_formula::euc_nearest, distance_formula::euc_ceil,
                                       distance_formula::euc_floor,   distance_formula::euc_exact,
                                       distance_formula::att,         distance_formula::att_exact};
  const int32_t n = 400;
  std::vector<point> points(n + 1);
  uint32_t state = 12345;
  for (point& p : points) {
    state = state * 1664525u + 1013904223u;
    p = {static_cast<double>(state >> 27), static_cast<double>((state >> 10) % 40)};
  }
  std::vector<int32_t> demand(n + 1, 1);
  for (const distance_formula formula : formulas) {
    SCOPED_TRACE(static_cast<int>(formula));
    search_instance computed{n, nullptr, demand.data(), 10, points.data(), formula};
    std::vector<std::vector<float>> matrix(n + 1, std::vector<float>(n + 1));
    std::vector<const float*> rows;
    for (int32_t a = 0; a <= n; ++a) {
      for (int32_t b = 0; b <= n; ++b) matrix[a][b] = node_distance(formula, points.data(), a, b);
      rows.push_back(matrix[a].data());
    }
    const search_instance held{n, rows.data(), demand.data(), 10};
    const neighbour_lists from_points = make_neighbour_lists(computed, 12);
    const neighbour_lists from_matrix = make_neighbour_lists(held, 12);
    EXPECT_EQ(from_points.list, from_matrix.list);
    EXPECT_EQ(from_points.listed_by, from_matrix.listed_by);
    EXPECT_EQ(from_points.mean_distance, from_matrix.mean_distance);
  }
}

// SWAP*'s gaps near a customer (the large instances' rule): the three
// cheapest of exactly the gaps promised, the route's first and last and
// those on both sides of each of c's neighbours in it, by a brute force over
// that set.  The same sum of the same legs, so the costs compare exactly;
// the gaps are checked by their costs, which ties leave in either order.
TEST(SearchMoves, NearGapsAreTheCheapestOfThePromisedGaps) {
  constexpr double infinite = std::numeric_limits<double>::infinity();
  int64_t last_gap_kept = 0;  // cases where the closing depot's gap is among the three
  for (const bool asymmetric : {false, true}) {
    SCOPED_TRACE(asymmetric ? "asymmetric" : "symmetric");
    search_fixture f(20, 30, false, asymmetric, 4);
    const search_instance& inst = f.instance;
    const neighbour_lists nb = make_neighbour_lists(inst, 3);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      const solution s = routes_of_sizes(inst, {0, 1, 2, 5, 12}, seed);
      for (int32_t c = 1; c <= inst.n; ++c) {
        for (int32_t r = 0; r < static_cast<int32_t>(s.routes.size()); ++r) {
          if (r == s.route_of[c]) continue;
          const route_data& rd = s.routes[r];
          std::set<int32_t> promised{0, rd.size()};
          for (int32_t q = 0; q < nb.k; ++q) {
            const int32_t w = nb.of(c)[q];
            if (s.route_of[w] == r) promised.insert({s.pos_of[w] - 1, s.pos_of[w]});
          }
          std::vector<double> by_gap(rd.node.size(), infinite), costs;
          for (const int32_t g : promised) {
            by_gap[g] = leg(inst, rd.node[g], c) + leg(inst, c, rd.node[g + 1]) -
                        leg(inst, rd.node[g], rd.node[g + 1]);
            costs.push_back(by_gap[g]);
          }
          std::sort(costs.begin(), costs.end());
          costs.resize(3, infinite);
          const best_gaps got = cheapest_near_gaps(inst, nb, s, r, c);
          SCOPED_TRACE(testing::Message() << "seed " << seed << " c " << c << " route " << r);
          std::set<int32_t> seen;
          for (int32_t t = 0; t < 3; ++t) {
            ASSERT_EQ(got.cost[t], costs[t]) << "place " << t;
            if (costs[t] == infinite) {
              EXPECT_EQ(got.gap[t], -1);
              continue;
            }
            ASSERT_TRUE(promised.count(got.gap[t])) << "gap " << got.gap[t];
            EXPECT_EQ(by_gap[got.gap[t]], got.cost[t]);
            EXPECT_TRUE(seen.insert(got.gap[t]).second) << "gap " << got.gap[t] << " twice";
            last_gap_kept += rd.size() > 1 && got.gap[t] == rd.size();
          }
        }
      }
    }
  }
  EXPECT_GT(last_gap_kept, 0);
}
