// The search's own solution: routes as node sequences with prefix data, so
// that any route made of pieces of old routes is priced in constant time.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "solve/routes/search_instance.h"

namespace cvrp::solve {

// One route: node[0] and node[len + 1] are the depot, customers between.
struct route_data {
  std::vector<int32_t> node;  // len + 2 nodes
  std::vector<double> fwd;    // fwd[p]: length of node[0] -> ... -> node[p]
  std::vector<double> bwd;    // bwd[p]: length of node[p] -> ... -> node[0], legs reversed
  std::vector<int32_t> load;  // load[p]: demand of node[1..p]
  int64_t stamp = 0;          // the change counter when the route last changed

  int32_t size() const { return static_cast<int32_t>(node.size()) - 2; }  // customers
  double length() const { return fwd.back(); }
  int32_t total_load() const { return load.back(); }
};

// The routes, the place of every customer, and the routes changed since the
// last call of take_dirty (so a rejected candidate is undone in O(changed)).
struct solution {
  std::vector<route_data> routes;
  std::vector<int32_t> route_of;  // per node; -1: not in any route (removed by a ruin)
  std::vector<int32_t> pos_of;    // per node: its position in its route's node[]
  std::vector<int32_t> dirty;     // routes changed, each once
  std::vector<char> is_dirty;     // per route
  // Kept by set_route and copy_routes, so that neither the first empty
  // route nor the infeasible ones take a scan of every route.
  std::set<int32_t> empty;       // the routes without a customer, by number
  std::set<int32_t> infeasible;  // the routes above the capacity or the duration limit, by number
};

// A solution of `routes` empty routes for n customers, none placed.
solution make_empty_solution(int32_t n, int32_t routes);

// Replaces route r by depot + customers + depot and recomputes its prefix
// data, places and stamp; the customers must not be in another route.
void set_route(const search_instance& instance, solution& s, int32_t r,
               const std::vector<int32_t>& customers, int64_t stamp);

// Copies routes `which` of `from` into `to`: data, places and stamps.  When
// `which` holds every route where they differ, `to` then equals `from`.
void copy_routes(const solution& from, solution& to, const std::vector<int32_t>& which);

// Forgets which routes changed.
void clear_dirty(solution& s);

// The solution of a route vector (zeros cut it into routes).  Its routes are
// max(routes, the vector's), empty ones added at the end.
solution from_route_vector(const search_instance& instance, const std::vector<int32_t>& v,
                           int32_t routes);

// The route vector of s, padded with empty routes to `routes` (if it has fewer).
std::vector<int32_t> to_route_vector(const solution& s, int32_t routes);

// The first empty route, or -1.
inline int32_t first_empty_route(const solution& s) {
  return s.empty.empty() ? -1 : *s.empty.begin();
}

// Sum of the route lengths (prefix sums, double).
double total_length(const solution& s);

// Sum over routes of max(0, load - capacity).
int64_t total_overload(const solution& s, int32_t capacity);

// Sum over routes of their durations above the limit (0 without one).
double total_duration_excess(const solution& s, const route_limits& limits);

// Within the capacity and the duration limit everywhere.
inline bool is_feasible(const solution& s) { return s.infeasible.empty(); }

// The length of a route vector's legs summed in double, independently of s.
double route_vector_length(const search_instance& instance, const std::vector<int32_t>& v);

// The durations of a route vector's routes above the limit, summed (each
// route's legs summed in double, in order); 0 without a limit.
double route_vector_duration_excess(const search_instance& instance, std::span<const int32_t> v);

}  // namespace cvrp::solve
