/*
 * Walks the vector once for distance and once for load, then joins the integer penalty and the
 * float distance in double, which holds both exactly.
 */
#include "model/objective.h"

#include "model/route_vector.h"

namespace cvrp {

float total_distance(int32_t m, float* const* dist, const int32_t* v) {
  float s = 0.0f;
  // Regrouping these additions would change the rounding, and the fast evaluation's prefix sums
  // would no longer match.
  for (int32_t i = 1; i <= m - 1; ++i) s = s + dist[v[i - 1]][v[i]];
  return s;
}

int32_t capacity_excess(int32_t m, int32_t capacity, const int32_t* v, const int32_t* demand) {
  int32_t load = 0;
  int32_t total = 0;
  for (int32_t i = 1; i <= m - 1; ++i) {
    // A load counts only at its closing depot, so v must end in one: loads 12, 7 and 13 at
    // capacity 10 add 2 + 0 + 3 = 5.
    if (v[i] == depot) {
      if (load > capacity) total += load - capacity;
      load = 0;
    } else {
      load += demand[v[i]];
    }
  }
  return total;
}

float objective(int32_t m, float* const* dist, int32_t capacity, int32_t penalty_weight,
                const int32_t* v, const int32_t* demand) {
  // The product is formed in int32_t and must fit there.
  const int32_t penalty = capacity_excess(m, capacity, v, demand) * penalty_weight;
  const float distance = total_distance(m, dist, v);
  return static_cast<float>(static_cast<double>(penalty) + static_cast<double>(distance));
}

float move_delta(int32_t m, float* const* dist, int32_t capacity, int32_t penalty_weight,
                 const int32_t* v, const int32_t* demand, float fo) {
  const int32_t penalty = capacity_excess(m, capacity, v, demand) * penalty_weight;
  const float distance = total_distance(m, dist, v);
  // The candidate's objective stays unrounded: only the difference is rounded.
  return delta_from(penalty, distance, fo);
}

}  // namespace cvrp
