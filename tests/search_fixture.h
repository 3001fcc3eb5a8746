// Small generated instances and solutions for the route search's tests,
// and an independent checker of a solution's routes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "solve/routes/routes.h"
#include "solve/routes/search_instance.h"

// An instance that owns its arrays: points in a 100 x 100 square, distances
// Euclidean (rounded to integers when `integral`, so every sum of them is
// exact in double), made asymmetric by a random extra on each direction.
struct search_fixture {
  std::vector<float> cells;
  std::vector<const float*> rows;
  std::vector<int32_t> demand;
  cvrp::solve::search_instance instance;
  std::vector<cvrp::solve::point> points;  // the nodes' places (for compute_from_points)

  // Distances computed from the points (unrounded), as the search reads
  // large instances, in place of the matrix.
  void compute_from_points() {
    instance.dist = nullptr;
    instance.points = points.data();
    instance.formula = cvrp::solve::distance_formula::euc_exact;
  }

  search_fixture(int32_t n, int32_t capacity, bool integral, bool asymmetric, uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> coord(0, 100), extra(0, 20);
    std::vector<double> x(n + 1), y(n + 1);
    for (int32_t i = 0; i <= n; ++i) x[i] = coord(gen), y[i] = coord(gen);
    for (int32_t i = 0; i <= n; ++i) points.push_back({x[i], y[i]});
    cells.assign(static_cast<size_t>(n + 1) * (n + 1), 0);
    for (int32_t i = 0; i <= n; ++i) {
      for (int32_t j = 0; j <= n; ++j) {
        if (i == j) continue;
        double d = std::hypot(x[i] - x[j], y[i] - y[j]) + (asymmetric ? extra(gen) : 0);
        if (integral) d = std::round(d);
        cells[static_cast<size_t>(i) * (n + 1) + j] = static_cast<float>(d);
      }
    }
    if (!asymmetric) {  // exactly symmetric: the lower triangle mirrors the upper
      for (int32_t i = 0; i <= n; ++i) {
        for (int32_t j = 0; j < i; ++j) {
          cells[static_cast<size_t>(i) * (n + 1) + j] = cells[static_cast<size_t>(j) * (n + 1) + i];
        }
      }
    }
    for (int32_t i = 0; i <= n; ++i)
      rows.push_back(cells.data() + static_cast<size_t>(i) * (n + 1));
    demand.assign(static_cast<size_t>(n + 1), 0);
    std::uniform_int_distribution<int32_t> d(1, 10);
    for (int32_t i = 1; i <= n; ++i) demand[i] = d(gen);
    instance = {n, rows.data(), demand.data(), capacity};
  }
};

// The customers of `order` cut into routes of the given sizes (summing to
// its length), in that order.
inline cvrp::solve::solution routes_in_order(const cvrp::solve::search_instance& inst,
                                             const std::vector<int32_t>& order,
                                             const std::vector<int32_t>& sizes) {
  cvrp::solve::solution s =
      cvrp::solve::make_empty_solution(inst.n, static_cast<int32_t>(sizes.size()));
  size_t next = 0;
  for (size_t r = 0; r < sizes.size(); ++r) {
    std::vector<int32_t> route(order.begin() + next, order.begin() + next + sizes[r]);
    next += sizes[r];
    cvrp::solve::set_route(inst, s, static_cast<int32_t>(r), route, 0);
  }
  cvrp::solve::clear_dirty(s);
  return s;
}

// The customers 1..n cut into routes of the given sizes (summing to n),
// in a shuffled order.
inline cvrp::solve::solution routes_of_sizes(const cvrp::solve::search_instance& inst,
                                             const std::vector<int32_t>& sizes, uint32_t seed) {
  std::vector<int32_t> order;
  for (int32_t c = 1; c <= inst.n; ++c) order.push_back(c);
  std::mt19937 gen(seed);
  std::shuffle(order.begin(), order.end(), gen);
  return routes_in_order(inst, order, sizes);
}

// The length of route r walked leg by leg, not from the prefix sums.
inline double walked_length(const cvrp::solve::search_instance& inst,
                            const cvrp::solve::route_data& r) {
  double sum = 0;
  for (size_t p = 1; p < r.node.size(); ++p)
    sum += cvrp::solve::leg(inst, r.node[p - 1], r.node[p]);
  return sum;
}

// Checks s against the instance: every customer in exactly one route at the
// place route_of / pos_of say, depots at both ends, and the prefix loads and
// lengths those of a fresh walk.
inline void expect_consistent(const cvrp::solve::search_instance& inst,
                              const cvrp::solve::solution& s) {
  std::vector<int32_t> seen(static_cast<size_t>(inst.n + 1), 0);
  for (size_t r = 0; r < s.routes.size(); ++r) {
    const cvrp::solve::route_data& rd = s.routes[r];
    ASSERT_GE(rd.node.size(), 2u);
    EXPECT_EQ(rd.node.front(), 0);
    EXPECT_EQ(rd.node.back(), 0);
    int32_t load = 0;
    double length = 0;
    for (int32_t p = 1; p <= rd.size(); ++p) {
      const int32_t c = rd.node[p];
      ASSERT_GE(c, 1);
      ASSERT_LE(c, inst.n);
      ++seen[c];
      EXPECT_EQ(s.route_of[c], static_cast<int32_t>(r));
      EXPECT_EQ(s.pos_of[c], p);
      load += inst.demand[c];
      EXPECT_EQ(rd.load[p], load);
    }
    for (size_t p = 1; p < rd.node.size(); ++p) {
      length += cvrp::solve::leg(inst, rd.node[p - 1], rd.node[p]);
      EXPECT_EQ(rd.fwd[p], length);  // the same additions in the same order: exact
    }
  }
  for (int32_t c = 1; c <= inst.n; ++c) EXPECT_EQ(seen[c], 1) << "customer " << c;
}
