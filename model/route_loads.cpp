/*
 * Turns a route vector into per-position and per-route load tables and keeps them exact as the
 * vector changes. One pass from left to right rebuilds them; a swap of two customers is followed
 * by adjusting running loads and at most two route totals, while a swap involving a zero goes back
 * to the full pass. Sizing comes first, then a fill, and each later swap must be followed, because
 * the adjustment starts from the tables' old values.
 */
#include "model/route_loads.h"

#include <cstddef>

#include "model/route_vector.h"

namespace cvrp {

namespace {

std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

// Adds `shift` to the running loads of positions from to to - 1.
void shift_cum(int32_t from, int32_t to, int32_t shift, route_loads* r) {
  for (int32_t p = from; p < to; ++p) r->cum[at(p)] += shift;
}

void shift_load(int32_t route, int32_t shift, route_loads* r) {
  const int32_t load = r->load[at(route)] + shift;
  const int32_t over = load_over(load, r->capacity);
  // Only this route's change enters the total: at capacity 10, a load falling from 12 to 9 takes 2
  // off the excess.
  r->excess += over - r->over[at(route)];
  r->load[at(route)] = load;
  r->over[at(route)] = over;
}

}  // namespace

void start_route_loads(int32_t m, int32_t capacity, route_loads* r) {
  r->m = m;
  r->capacity = capacity;
  for (std::vector<int32_t>* t : {&r->marker, &r->route, &r->dem, &r->cum})
    t->assign(at(m + route_padding), 0);
  for (std::vector<int32_t>* t : {&r->load, &r->over, &r->opened_at}) t->assign(at(m + 1), 0);
}

void fill_route_loads(const int32_t* v, const int32_t* demand, route_loads* r) {
  int32_t route = 0;
  int32_t load = 0;
  int32_t excess = 0;
  r->marker[0] = -1;
  r->route[0] = 0;
  r->dem[0] = 0;
  r->cum[0] = 0;
  r->opened_at[0] = 0;
  for (int32_t p = 1; p <= r->m - 1; ++p) {
    // A zero settles the route before it, so 0 3 0 5 0 with demands 4 and 6 and capacity 5 gives
    // loads 4 and 6, excess 1.
    if (v[p] == depot) {
      r->load[at(route)] = load;
      r->over[at(route)] = load_over(load, r->capacity);
      excess += r->over[at(route)];
      ++route;
      r->opened_at[at(route)] = p;
      r->marker[at(p)] = -1;
      r->dem[at(p)] = 0;
      load = 0;
    } else {
      r->marker[at(p)] = 0;
      r->dem[at(p)] = demand[v[p]];
      load += r->dem[at(p)];
    }
    r->route[at(p)] = route;
    r->cum[at(p)] = load;
  }
  r->load[at(route)] = 0;  // the zero at m - 1 opens an empty route
  r->over[at(route)] = 0;
  r->excess = excess;
}

void follow_swap(const int32_t* v, const int32_t* demand, int32_t i, int32_t j, route_loads* r) {
  if (v[i] == depot || v[j] == depot) {
    fill_route_loads(v, demand, r);  // the routes themselves change
    return;
  }
  // Two customers traded places: the zeros stay, and so do the routes.
  const int32_t shift = r->dem[at(j)] - r->dem[at(i)];  // the load that moved to i's route
  r->dem[at(i)] += shift;
  r->dem[at(j)] -= shift;
  const int32_t ri = r->route[at(i)];
  const int32_t rj = r->route[at(j)];
  if (ri == rj) {
    // From j on, the running load already counts both customers: demands 4, 1, 7 become 7, 1, 4,
    // and the sums 4, 5, 12 become 7, 8, 12.
    shift_cum(i, j, shift, r);
    return;
  }
  shift_cum(i, r->opened_at[at(ri + 1)], shift, r);
  shift_cum(j, r->opened_at[at(rj + 1)], -shift, r);
  shift_load(ri, shift, r);
  shift_load(rj, -shift, r);
}

}  // namespace cvrp
