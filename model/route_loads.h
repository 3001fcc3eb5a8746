// The routes of a route vector and their loads, kept exact under swaps, so
// that the capacity excess of any swap comes in constant time.  Integer
// arithmetic: any order of the same additions gives capacity_excess's value.
#pragma once

#include <cstdint>
#include <vector>

#include "model/route_vector.h"

namespace cvrp {

// Position p's route is the run of customers between two zeros; a zero
// belongs to the route it opens.  Routes are numbered 0 to K - 1 from the
// left; route K, opened by the zero at m - 1, is empty.  The per-position
// tables have `route_padding` entries past m - 1, for batches of lanes.
struct route_loads {
  int32_t m = 0;
  int32_t capacity = 0;
  int32_t excess = 0;              // capacity_excess of the vector
  std::vector<int32_t> marker;     // per position: -1 at a depot marker, else 0
  std::vector<int32_t> route;      // per position: its route
  std::vector<int32_t> dem;        // per position: its demand; 0 at a zero
  std::vector<int32_t> cum;        // per position: its route's load up to it; 0 at a zero
  std::vector<int32_t> load;       // per route: its load
  std::vector<int32_t> over;       // per route: its load above capacity, or 0
  std::vector<int32_t> opened_at;  // per route: the position of the zero that opens it
};

constexpr int32_t route_padding = 40;

// Load above capacity, or 0: one route's share of capacity_excess.
inline int32_t load_over(int32_t load, int32_t capacity) {
  return load > capacity ? load - capacity : 0;
}

// Sizes `r` for vectors of length m (the only allocation).
void start_route_loads(int32_t m, int32_t capacity, route_loads* r);

// Takes the routes of v afresh.
void fill_route_loads(const int32_t* v, const int32_t* demand, route_loads* r);

// capacity_excess of v (the vector `r` describes) with positions i < j
// swapped; v[i] and v[j] differ.  Inline: the annealing asks it every move.
inline int32_t excess_after_swap(const route_loads& r, const int32_t* v, int32_t i, int32_t j) {
  const int32_t c = r.capacity;
  const int32_t* load = r.load.data();
  const int32_t* over = r.over.data();
  const int32_t ri = r.route[i];
  const int32_t rj = r.route[j];
  const int32_t di = r.dem[i];
  const int32_t dj = r.dem[j];
  if (v[i] != depot && v[j] != depot) {
    // Two customers: only when they change routes do two loads change.
    const int32_t moved = r.excess - over[ri] - over[rj] + load_over(load[ri] - di + dj, c) +
                          load_over(load[rj] - dj + di, c);
    return ri == rj ? r.excess : moved;
  }
  if (v[j] == depot) {
    // The zero moves back from j to i and cuts i's route there; the
    // customer at i joins the routes the zero at j used to separate.
    const int32_t before_i = r.cum[i] - di;
    const int32_t after_i = load[ri] - r.cum[i];
    if (rj == ri + 1)  // the zero at j closes i's route
      return r.excess - over[ri] - over[rj] + load_over(before_i, c) +
             load_over(after_i + di + load[rj], c);
    return r.excess - over[ri] - over[rj - 1] - over[rj] + load_over(before_i, c) +
           load_over(after_i, c) + load_over(load[rj - 1] + di + load[rj], c);
  }
  // The zero moves on from i to j and cuts j's route there; the customer
  // at j joins the two routes the zero at i used to separate.
  const int32_t cj = r.cum[j];
  if (rj == ri)  // j is in the route the zero at i opens
    return r.excess - over[ri - 1] - over[ri] + load_over(load[ri - 1] + cj, c) +
           load_over(load[ri] - cj, c);
  return r.excess - over[ri - 1] - over[ri] - over[rj] +
         load_over(load[ri - 1] + dj + load[ri], c) + load_over(cj - dj, c) +
         load_over(load[rj] - cj, c);
}

// Brings `r` up to v, in which positions i < j have just been swapped.
void follow_swap(const int32_t* v, const int32_t* demand, int32_t i, int32_t j, route_loads* r);

}  // namespace cvrp
