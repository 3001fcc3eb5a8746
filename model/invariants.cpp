/*
 * Rebuilds from the route vector what the swap-by-swap updates should have left, and compares the
 * two bit for bit. The evaluation check goes through legs and running sums first, then hands its
 * routes to the load check.
 */
#include "model/invariants.h"

#include <bit>
#include <cstddef>

#include "model/route_vector.h"

namespace cvrp {

namespace {

std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

}  // namespace

bool route_vector_holds(int32_t m, const int32_t* v, int32_t n) {
  // The route count K follows from the length: m = 9 and n = 5 give K = 3.
  return is_valid_route_vector(m, v, n, m - n - 1);
}

bool route_loads_match(const route_loads& r, const int32_t* v, const int32_t* demand) {
  route_loads fresh;
  // m and capacity are taken from r, so they are not themselves compared.
  start_route_loads(r.m, r.capacity, &fresh);
  fill_route_loads(v, demand, &fresh);
  return r.excess == fresh.excess && r.marker == fresh.marker && r.route == fresh.route &&
         r.dem == fresh.dem && r.cum == fresh.cum && r.load == fresh.load && r.over == fresh.over &&
         r.opened_at == fresh.opened_at;
}

bool evaluation_matches(const vector_evaluation& e, const int32_t* v, const distance_copy& d,
                        const int32_t* demand) {
  float s = 0.0f;
  if (!same_bits(e.prefix[0], s)) return false;
  for (int32_t l = 1; l <= e.m - 1; ++l) {
    const float leg = d.by_row[at(v[l - 1] * d.nodes + v[l])];
    s = s + leg;
    if (!same_bits(e.leg[at(l)], leg) || !same_bits(e.prefix[at(l)], s)) return false;
  }
  return route_loads_match(e.routes, v, demand);
}

bool same_bits(float a, float b) {
  // Unlike ==, this tells +0 from -0 and finds a NaN equal to its own copy.
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

}  // namespace cvrp
