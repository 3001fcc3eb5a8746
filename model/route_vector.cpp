/*
 * Builds, copies and checks route vectors, relying throughout on zeros as both route separators
 * and free places.
 */
#include "model/route_vector.h"

#include <cstddef>
#include <vector>

#include "model/random_draws.h"

namespace cvrp {

void swap_positions(int32_t i, int32_t j, int32_t* v) {
  const int32_t held = v[i];
  v[i] = v[j];
  v[j] = held;
}

void copy_interior(int32_t m, const int32_t* source, int32_t* destination) {
  for (int32_t i = 1; i <= m - 2; ++i) destination[i] = source[i];
}

int32_t count_used_trucks(int32_t m, const int32_t* v) {
  int32_t used = 0;
  // A route counts at its first customer, so 0 3 5 0 0 2 0 gives 2; the empty route adds nothing.
  for (int32_t i = 1; i <= m - 2; ++i)
    if (v[i] != depot && v[i - 1] == depot) ++used;
  return used;
}

int32_t min_trucks(const int32_t* demand, int32_t count, int32_t capacity) {
  int32_t total = 0;
  for (int32_t node = 1; node < count; ++node) total += demand[node];
  const int32_t q = total / capacity;
  return total % capacity == 0 ? q : q + 1;
}

void build_initial_solution(int32_t m, int32_t* current, int32_t n, int32_t* best,
                            run_context& ctx) {
  for (int32_t c = 1; c <= n; ++c) {
    // Interior positions are 1 to m - 2. The retry ends only if one is still free, so n must not
    // exceed m - 2.
    int32_t p = random_below(m - 2, ctx) + 1;
    while (current[p] != depot) p = random_below(m - 2, ctx) + 1;
    current[p] = c;
    best[p] = c;
  }
}

bool is_valid_route_vector(int32_t m, const int32_t* v, int32_t n, int32_t k) {
  if (m < 2 || v[0] != depot || v[m - 1] != depot) return false;
  std::vector<int32_t> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t i = 0; i < m; ++i) {
    // The range test must precede the count, which uses the entry as an index.
    if (v[i] < 0 || v[i] > n) return false;
    ++seen[static_cast<std::size_t>(v[i])];
  }
  for (int32_t c = 1; c <= n; ++c)
    if (seen[static_cast<std::size_t>(c)] != 1) return false;
  // Together with the customer counts this also fixes the length at n + k + 1.
  return seen[0] == k + 1;
}

}  // namespace cvrp
