#include "tabu/fast_scan.h"

#include <cstddef>
#include <new>

#include "model/lanes.h"
#include "tabu/tabu_search.h"

namespace {

// Lanes whose fo + delta, formed in double, is below fomin: aspiration.
template <int32_t W>
[[gnu::always_inline]] inline void aspiring(const typename lanes_of<W>::floats& delta, double fo,
                                            double fomin, typename lanes_of<W>::ints& r) {
#pragma GCC unroll 2
  for (int32_t first = 0; first < W; first += 4) {
    float_quad d;
    quad_of(delta, first, d);
    const long_quad below = fo + __builtin_convertvector(d, double_quad) < fomin;
    store_lanes(__builtin_convertvector(below, int_quad), reinterpret_cast<int32_t*>(&r) + first);
  }
}

// The reference scan's rule, W pairs at a time: a pair of two depot markers
// is skipped, a tabu pair counts only when it aspires, and a delta is taken
// only when strictly below the best so far, the first in scan order on
// ties.  Lanes that could be taken are rare; only they go one by one.
template <int32_t W>
[[gnu::always_inline]] inline void scan_rows(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                                             float fo, int32_t penalty_weight, float fomin,
                                             fast_scan* scan) {
  typedef typename lanes_of<W>::floats floats;
  typedef typename lanes_of<W>::ints ints;
  const double fo_wide = static_cast<double>(fo);
  const double fomin_wide = static_cast<double>(fomin);
  const int32_t* marker = scan->current.routes.marker.data();
  ints lane;
  for (int32_t k = 0; k < W; ++k) lane[k] = k;
  float best = no_admissible_move;
  for (int32_t i = 1; i <= m - 3; ++i) {
    const float* deltas = swap_row_deltas(scan->current, i, penalty_weight, fo, &scan->row);
    const int32_t* tabu_row = scan->index.pairs.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(m);
    for (int32_t j = i + 1; j <= m - 2; j += W) {
      floats d;
      ints tabu, zero;
      load_lanes(deltas + j, d);
      load_lanes(tabu_row + j, tabu);
      load_lanes(marker + j, zero);
      ints admissible = (lane + j <= m - 2) & ~(zero & marker[i]);
      const ints tabu_lanes = admissible & (tabu != 0);
      if (any_lane(tabu_lanes)) {
        ints aspires{};
        aspiring<W>(d, fo_wide, fomin_wide, aspires);
        admissible &= ~tabu_lanes | aspires;
      }
      const ints taken = admissible & (d < best);
      if (!any_lane(taken)) continue;
      for (int32_t k = 0; k < W; ++k) {
        if (taken[k] == 0 || !(d[k] < best)) continue;
        *no1 = i;
        *no2 = j + k;
        best = d[k];
      }
    }
  }
  *delta = best;
}

__attribute__((target("avx2"))) void scan_avx2(int32_t* no1, int32_t* no2, float* delta,
                                                int32_t m, float fo, int32_t penalty_weight,
                                                float fomin, fast_scan* scan) {
  scan_rows<8>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
}

void scan_baseline(int32_t* no1, int32_t* no2, float* delta, int32_t m, float fo,
                   int32_t penalty_weight, float fomin, fast_scan* scan) {
  scan_rows<4>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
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

void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan) {
  evaluate_vector(current, scan->distances, demand, &scan->current);
  start_rows(current, scan->distances, scan->current, &scan->row);
  if (scan->row.baseline || !avx2_available())
    scan_baseline(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
  else
    scan_avx2(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
}
