#include "tabu/fast_scan.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "tabu/tabu_search.h"

namespace {

constexpr int32_t lanes = 8;
typedef float float_lanes __attribute__((vector_size(lanes * sizeof(float))));
typedef int32_t int_lanes __attribute__((vector_size(lanes * sizeof(int32_t))));
typedef float float_quad __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t int_quad __attribute__((vector_size(4 * sizeof(int32_t))));
typedef double double_quad __attribute__((vector_size(4 * sizeof(double))));
typedef int64_t long_quad __attribute__((vector_size(4 * sizeof(int64_t))));

template <typename lane_vector, typename cell>
[[gnu::always_inline]] inline void load(const cell* p, lane_vector& r) {
  std::memcpy(&r, p, sizeof r);
}

// Lanes whose fo + delta, formed in double, is below fomin: aspiration.
[[gnu::always_inline]] inline void aspiring(const float_lanes& delta, double fo, double fomin,
                                            int_lanes& r) {
  const float_quad d0 = __builtin_shufflevector(delta, delta, 0, 1, 2, 3);
  const float_quad d1 = __builtin_shufflevector(delta, delta, 4, 5, 6, 7);
  const long_quad a0 = fo + __builtin_convertvector(d0, double_quad) < fomin;
  const long_quad a1 = fo + __builtin_convertvector(d1, double_quad) < fomin;
  const int_quad b0 = __builtin_convertvector(a0, int_quad);
  const int_quad b1 = __builtin_convertvector(a1, int_quad);
  r = __builtin_shufflevector(b0, b1, 0, 1, 2, 3, 4, 5, 6, 7);
}

[[gnu::always_inline]] inline bool any_lane(const int_lanes& mask) {
  uint64_t words[lanes / 2];
  std::memcpy(words, &mask, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

}  // namespace

bool start_fast_scan(int32_t m, const int32_t* v, float* const* dist, const int32_t* demand,
                     int32_t capacity, fast_scan* scan) {
  try {
    copy_distances(dist, nodes_of(m, v), &scan->distances);
    start_evaluation(m, v, scan->distances, demand, capacity, &scan->current);
    start_swap_row(m, &scan->row);
    start_tabu_index(m, &scan->index);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The reference scan's rule, eight pairs at a time: a pair of two depot
// markers is skipped, a tabu pair counts only when it aspires, and a delta
// is taken only when strictly below the best so far, the first in scan order
// on ties.  Lanes that could be taken are rare; only they go one by one.
__attribute__((target_clones("avx2", "default")))
void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan) {
  evaluate_vector(current, scan->distances, demand, &scan->current);
  start_rows(current, scan->distances, scan->current, &scan->row);
  const double fo_wide = static_cast<double>(fo);
  const double fomin_wide = static_cast<double>(fomin);
  const int32_t* marker = scan->current.routes.marker.data();
  int_lanes lane;
  for (int32_t k = 0; k < lanes; ++k) lane[k] = k;
  float best = no_admissible_move;
  for (int32_t i = 1; i <= m - 3; ++i) {
    const float* deltas = swap_row_deltas(scan->current, i, penalty_weight, fo, &scan->row);
    const int32_t* tabu_row = scan->index.pairs.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(m);
    for (int32_t j = i + 1; j <= m - 2; j += lanes) {
      float_lanes d;
      int_lanes tabu, zero;
      load(deltas + j, d);
      load(tabu_row + j, tabu);
      load(marker + j, zero);
      const int_lanes in_row = lane + j <= m - 2;
      const int_lanes two_markers = zero & marker[i];
      int_lanes admissible = in_row & ~two_markers;
      const int_lanes tabu_lanes = admissible & (tabu != 0);
      if (any_lane(tabu_lanes)) {
        int_lanes aspires;
        aspiring(d, fo_wide, fomin_wide, aspires);
        admissible &= ~tabu_lanes | aspires;
      }
      const int_lanes taken = admissible & (d < best);
      if (!any_lane(taken)) continue;
      for (int32_t k = 0; k < lanes; ++k) {
        if (taken[k] == 0 || !(d[k] < best)) continue;
        *no1 = i;
        *no2 = j + k;
        best = d[k];
      }
    }
  }
  *delta = best;
}
