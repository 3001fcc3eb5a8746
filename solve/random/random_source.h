// The run's random draws: one std::mt19937 seeded from the settings, owned
// by the run, so equal seeds give equal runs and threads share nothing.
#pragma once

#include <cstdint>
#include <random>

namespace cvrp::solve {

struct random_source {
  std::mt19937 engine;

  explicit random_source(uint32_t seed) : engine(seed) {}
  // An integer in 0 .. n - 1 (n >= 1), by a 32 x 32-bit product: one draw.
  int32_t below(int32_t n) {
    return static_cast<int32_t>((static_cast<uint64_t>(engine()) * static_cast<uint64_t>(n)) >> 32);
  }
  // A double in [0, 1), from one draw.
  double unit() { return static_cast<double>(engine()) * (1.0 / 4294967296.0); }
};

}  // namespace cvrp::solve
