// The tables of the row evaluation (model/swap_row.h): the distances by
// position and the per-row scratch.  Apart from swap_row.h so that its SIMD
// kernels (model/row_kernels.h) and its procedures read the same tables
// without including each other.
#pragma once

#include <cstdint>
#include <vector>

namespace cvrp {

// The distance between the entries of every two positions of one route
// vector, both ways, so that the new legs of a row's swaps lie side by side.
struct position_distances {
  int32_t m = 0;
  int32_t stride = 0;            // row length: m and room for a batch of lanes past it
  std::vector<float> forward;    // forward[p * stride + q] = dist[v[p]][v[q]]
  std::vector<float> backward;   // backward[q * stride + p] = dist[v[p]][v[q]]; empty when
                                 // the distances are symmetric, where forward holds the same
  std::vector<int32_t> entries;  // the vector whose distances they hold

  const float* backward_rows() const { return backward.empty() ? forward.data() : backward.data(); }
};

// Scratch and tables of the row evaluation.
struct swap_row {
  position_distances table;
  // The legs that a row's lanes add from leg i + 2 on: the current legs,
  // zeros before i + 2 (and around the ends), entry l at tail_legs[l + 8].
  std::vector<float> tail_legs;
  int32_t tail_row = 0;  // the row tail_legs is zeroed for
  // Per position: its route's load, and at a zero the load of the route
  // it closes (else 0); both above capacity, or 0.
  std::vector<int32_t> load, load_before, over, over_before;
  std::vector<int32_t> penalty;  // per j: capacity_excess x penalty_weight of the swapped vector
  std::vector<float> delta;      // per j: the move delta
  bool baseline = false;         // true: the baseline kernels even where AVX2 is there
};

}  // namespace cvrp
