// Storage for the instance and the solutions: vectors of 32-bit cells and the
// distance matrix, a table of row pointers with each row allocated apart.
// The caller owns what it allocates and frees it with the matching routine.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// Storage for `count` signed 32-bit cells, not cleared.  Ends the process
// through fatal_error when the memory cannot be had.
int32_t* alloc_vector(int32_t count, const run_context* ctx);
// Sets cells 0 to count - 1 to 0.
void zero_vector(int32_t* v, int32_t count);
void free_vector(int32_t* v);

// A table of `rows` row pointers, each row `cols` single-precision cells,
// not cleared; row 0 is allocated first.  Ends the process when the table
// or a row cannot be had.  The row pointers are kept on purpose: every
// caller reads the matrix as dist[from][to] through float**, and a row that
// cannot be had has a message of its own; the fast evaluation makes a
// contiguous copy for itself instead (model/fast_evaluation.h).
float** alloc_matrix(int32_t rows, int32_t cols, const run_context* ctx);
// Sets every cell to 0.0, row by row.
void zero_matrix(float** t, int32_t rows, int32_t cols);
// Releases the rows from the last down to row 0, then the table.
void free_matrix(float** t, int32_t rows);

}  // namespace cvrp
