/*
 * Allocates, clears and frees plain arrays; a failed allocation ends in a fatal call, so callers
 * use the result without a null test.
 */
#include "data/storage.h"

#include <new>

#include "data/fatal.h"

namespace cvrp {

int32_t* alloc_vector(int32_t count, const run_context* ctx) {
  // A negative count is caught before the cast, which would turn -1 into a huge size; a count of 0
  // still gives a non-null pointer.
  int32_t* v = count < 0 ? nullptr : new (std::nothrow) int32_t[static_cast<std::size_t>(count)];
  if (v == nullptr) fatal_error("Falta memoria para alocar o vetor de ponteiros", ctx);
  return v;
}

void zero_vector(int32_t* v, int32_t count) {
  for (int32_t i = 0; i < count; ++i) v[i] = 0;
}

void free_vector(int32_t* v) { delete[] v; }

float** alloc_matrix(int32_t rows, int32_t cols, const run_context* ctx) {
  float** t = rows < 0 ? nullptr : new (std::nothrow) float*[static_cast<std::size_t>(rows)];
  if (t == nullptr) fatal_error("Falta memoria para alocar a matriz de ponteiros", ctx);
  for (int32_t r = 0; r < rows; ++r) {
    t[r] = cols < 0 ? nullptr : new (std::nothrow) float[static_cast<std::size_t>(cols)];
    if (t[r] == nullptr) fatal_exit(ctx, "Falta memoria para alocar a matriz de ponteiros.\n");
  }
  return t;
}

void zero_matrix(float** t, int32_t rows, int32_t cols) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) t[r][c] = 0.0f;
}

void free_matrix(float** t, int32_t rows) {
  // `rows` must be the count given to alloc_matrix.
  for (int32_t r = rows - 1; r >= 0; --r) delete[] t[r];
  delete[] t;
}

}  // namespace cvrp
