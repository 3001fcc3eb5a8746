// The move deltas of a whole row of swaps at once: position i against every
// j > i, as the tabu search's neighbourhood scan visits them.  The swaps of
// one row share the running sum up to leg i - 1; from there on each j is one
// lane of a SIMD accumulator, and every lane performs the same IEEE
// single-precision additions in the same order as total_distance would on
// its swapped vector, so each delta is bit for bit the full evaluation's.
#pragma once

#include <cstdint>
#include <vector>

#include "model/fast_evaluation.h"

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

// Sizes `r` for vectors of length m (the only allocation), with the
// position tables (m^2 entries each) or, `tables` false, without them
// until start_position_tables.
void start_swap_row(int32_t m, swap_row* r, bool tables = true);

// Allocates the position tables of `r`, to be filled by the next start_rows;
// for symmetric distances the forward table alone.
void start_position_tables(swap_row* r, bool symmetric = false);

// Readies `r` for the rows of v, which `e` has evaluated: the rows and
// columns of the table whose entry changed since the last call (all of them
// at the first; none without tables), the loads by position, and the legs
// at the next row.
void start_rows(const int32_t* v, const distance_copy& d, const vector_evaluation& e, swap_row* r);

// The row's deltas, valid until the next call: entry j, for j = i + 1 to
// m - 2 (1 <= i <= m - 3), is move_delta against fo of the vector that `e`
// evaluated, with positions i and j swapped; start_rows has readied `r` for
// it.  Where both positions hold depot markers the entry means nothing.
// Rows in increasing order cost least.
const float* swap_row_deltas(const vector_evaluation& e, int32_t i, int32_t penalty_weight,
                             float fo, swap_row* r);

}  // namespace cvrp
