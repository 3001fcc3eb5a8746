// Instances whose distances are multiples of a large power of two and whose
// route sums cancel, so that penalties of a few thousand sit beside sums of
// many grains: where an exact-looking estimate may still round.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "support/test_support.h"

namespace cvrp::solve::test {

// The smallest: two customers (demands 3 and 2, capacity 3), 2^59 from the
// depot to each and -2^59 back, 0 between them; starting with both in one
// route (fo 2000), the best swap is (2, 3), delta -2000, to fo 0.
inline loaded_instance smallest_cancelling_instance() {
  const float h = 0x1p59f;
  return make_instance({{0.0f, h, h}, {-h, 0.0f, 0.0f}, {-h, 0.0f, 0.0f}}, {0, 3, 2}, 3,
                       {0, 1, 2, 0, 0});
}

// n customers in routes of two over distances that cancel around every
// route: from the depot to c a_c grains (1 to `spread`), back -a_c, from a
// to b a_b - a_a, so that every vector's distance is 0 and its objective a
// penalty; to that, on `noisy` pairs in 8, -2 to 2 grains more.  Demands 1
// to 5 against a capacity of 8.
inline loaded_instance cancelling_instance(int32_t n, float grain, uint32_t spread, uint32_t noisy,
                                           uint32_t seed) {
  std::mt19937 g(seed);
  const auto size = static_cast<std::size_t>(n + 1);
  std::vector<float> level(size, 0.0f);
  for (std::size_t c = 1; c < size; ++c) level[c] = static_cast<float>(1 + g() % spread);
  std::vector<std::vector<float>> rows(size, std::vector<float>(size, 0.0f));
  for (std::size_t a = 0; a < size; ++a)
    for (std::size_t b = 0; b < size; ++b) {
      if (a == b) continue;
      float grains = level[b] - level[a];
      if (a != 0 && b != 0 && g() % 8 < noisy)
        grains += static_cast<float>(static_cast<int>(g() % 5) - 2);
      rows[a][b] = grains * grain;
    }
  std::vector<int32_t> demand(size, 0);
  for (std::size_t c = 1; c < size; ++c) demand[c] = static_cast<int32_t>(1 + g() % 5);
  std::vector<int32_t> v = {0};
  for (int32_t c = 1; c <= n; ++c) {
    v.push_back(c);
    if (c % 2 == 0 || c == n) v.push_back(0);
  }
  return make_instance(std::move(rows), std::move(demand), 8, std::move(v));
}

// Makes the legs of v cancel exactly (a_b - a_a grains from a to b), so that
// v's distance is 0 and fo its penalty alone, while swaps bring in other legs.
inline void cancel_along(const std::vector<int32_t>& v, loaded_instance* s) {
  for (std::size_t l = 1; l < v.size(); ++l) {
    const auto a = static_cast<std::size_t>(v[l - 1]);
    const auto b = static_cast<std::size_t>(v[l]);
    if (a != b) s->rows[a][b] = s->rows[0][b] - s->rows[0][a];
  }
}

}  // namespace cvrp::solve::test
