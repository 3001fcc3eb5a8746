// The lane vectors of the SIMD kernels (GCC vector extensions).  Each
// kernel is a template over the lanes per vector, W: 4 in the baseline
// build (SSE2, 16-byte vectors) and 8 in a form compiled for AVX2 (32
// bytes), chosen at run time when the processor has it.  Every lane does
// IEEE single- or double-precision arithmetic of its own, as scalar code
// would; nothing is contracted into fused multiply-adds (-ffp-contract=off,
// and the AVX2 forms do not enable FMA).
#pragma once

#include <cstdint>
#include <cstring>

namespace cvrp {

template <int32_t W>
struct lanes_of {
  typedef float floats __attribute__((vector_size(W * sizeof(float))));
  typedef int32_t ints __attribute__((vector_size(W * sizeof(int32_t))));
};

typedef float float_quad __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t int_quad __attribute__((vector_size(4 * sizeof(int32_t))));
typedef double double_quad __attribute__((vector_size(4 * sizeof(double))));
typedef int64_t long_quad __attribute__((vector_size(4 * sizeof(int64_t))));

// True when this processor runs AVX2 code (asked once).
inline bool avx2_available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// Lane vectors go by reference: passed by value their size would tie the
// calling convention to the target.
template <typename lane_vector, typename cell>
[[gnu::always_inline]] inline void load_lanes(const cell* p, lane_vector& r) {
  std::memcpy(&r, p, sizeof r);
}

template <typename lane_vector, typename cell>
[[gnu::always_inline]] inline void store_lanes(const lane_vector& r, cell* p) {
  std::memcpy(p, &r, sizeof r);
}

// x in every lane: x - (+0) is x exactly, -0 and NaN included.
template <typename lane_vector, typename cell>
[[gnu::always_inline]] inline void splat(cell x, lane_vector& r) {
  r = x - lane_vector{};
}

// True when some lane of a mask is set.
template <typename lane_vector>
[[gnu::always_inline]] inline bool any_lane(const lane_vector& mask) {
  uint64_t words[sizeof mask / 8];
  std::memcpy(words, &mask, sizeof words);
  uint64_t all = 0;
  for (const uint64_t w : words) all |= w;
  return all != 0;
}

// Four lanes of a W-lane vector, from lane `first` (0 or 4) on.
template <typename quad, typename lane_vector>
[[gnu::always_inline]] inline void quad_of(const lane_vector& v, int32_t first, quad& r) {
  std::memcpy(&r, reinterpret_cast<const char*>(&v) + first * 4, sizeof r);
}

}  // namespace cvrp
