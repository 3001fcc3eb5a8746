// The granular neighbourhoods: each customer's k nearest customers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// The neighbours per customer that measurement chose (X instances of 400 to
// 1000 customers at 60 s: 30 beat 20 and 40).
constexpr int32_t default_granular = 30;

// From `fewer_neighbours_from` customers, where a customer is ruined a few
// hundred times a run rather than thousands, fewer neighbours give more
// iterations a second: a third of a mean route (`routes_needed` routes for
// n customers), within [fewer_neighbours, default_granular].  (Measured at
// 300-900 s, seeds 1-2: 3,000 customers of 15 a route 0.24% with 20 against
// 0.35% with 30 and 0.32% with 15, at 1.7 times the iterations; 7,000 of 58
// a route 0.53% against 0.66% over six seeds; but 4,000 of 87 a route lost
// with 20: 1.00% against 0.65% for seed 1.)
constexpr int32_t fewer_neighbours = 20;
constexpr int32_t fewer_neighbours_from = 2000;
int32_t granular_for(int32_t n, int32_t routes_needed);

// Above this many customers the searches look near a customer where they
// would otherwise scan every route or a whole route (the start, recreate's
// last resort, SWAP*'s gaps); up to it they scan as they always have.
constexpr int32_t largest_whole_scan = 10000;

// Built once per instance and shared read-only by all runs: O(n k) memory.
struct neighbour_lists {
  int32_t k = 0;                   // entries per row
  std::vector<int32_t> list;       // (n + 1) rows of k customers, nearest first; row 0 unused
  std::vector<int32_t> starts;     // reverse lists: customers that list c are
  std::vector<int32_t> listed_by;  // listed_by[starts[c] .. starts[c + 1])
  double mean_distance = 0;        // mean of the distances of each customer to its neighbours

  // The k neighbours of customer c, nearest first.
  const int32_t* of(int32_t c) const { return list.data() + static_cast<size_t>(c) * k; }
};

// Each customer's min(k, n - 1) nearest other customers by dist[i][j] +
// dist[j][i] (both directions, for asymmetric distances), ties by number.
// `progress`, when given, hears the customers done now and then.
neighbour_lists make_neighbour_lists(const search_instance& instance, int32_t k,
                                     const std::function<void(int32_t done)>& progress = {});

}  // namespace cvrp::solve
