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
#include "model/row_tables.h"

namespace cvrp {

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
