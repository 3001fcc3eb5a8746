// The new legs of a swap, the one definition every scalar path reads: the
// annealing's move judgement and the tabu search's exact sums
// (model/fast_evaluation.cpp), the estimates and their bounds
// (model/swap_estimate.cpp) and the scan's full sums (tabu/fast_scan.cpp).
// The SIMD rows (model/row_kernels.h) read the same four legs in lanes from
// the position tables, one lane per j, in the same order.
#pragma once

#include <cstdint>

namespace cvrp {

// Swapping the nodes at positions i < j of a route vector v changes legs i
// (into position i), i + 1, j and j + 1.  Adjacent positions (j = i + 1)
// change three: v[i - 1] -> v[j], v[j] -> v[i], v[i] -> v[j + 1].
struct swap_legs {
  bool adjacent;  // j == i + 1
  // The new legs in vector order: i, i + 1, j, j + 1; when adjacent the
  // three changed ones, then 0.
  float leg[4];
};

// `dist(a, b)` is the single-precision distance from node a to node b.
template <typename Distance>
[[gnu::always_inline]] inline swap_legs new_swap_legs(const int32_t* v, int32_t i, int32_t j,
                                                      const Distance& dist) {
  const bool adjacent = j == i + 1;
  return {adjacent,
          {dist(v[i - 1], v[j]), adjacent ? dist(v[j], v[i]) : dist(v[j], v[i + 1]),
           adjacent ? dist(v[i], v[j + 1]) : dist(v[j - 1], v[i]),
           adjacent ? 0.0f : dist(v[i], v[j + 1])}};
}

}  // namespace cvrp
