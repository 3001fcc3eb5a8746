// The state the benchmarks start from: the shipped 50-customer instance with
// the built-in settings and the random placement of the built-in run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvrp::solve::bench {

struct bench_state {
  int32_t n = 50;
  int32_t capacity = 160;
  int32_t penalty_weight = 1000;
  int32_t m = 0;
  std::vector<std::vector<float>> rows;  // distances [from][to]
  std::vector<float*> table;             // row pointers into `rows`
  std::vector<int32_t> demand;
  std::vector<int32_t> current, best;
  float fo = 0.0f, fomin = 0.0f;

  float** dist() { return table.data(); }
};

// Reads the instance and places the customers as the run with `seed` does.
bench_state load_bench_state(uint32_t seed = 6000);

// A generated instance of n customers: integer coordinates uniform in a
// 1000 x 1000 square (the depot among them), distances Euclidean rounded to
// the nearest integer, demands 1 to 100 and a capacity for about 12
// customers a route; the customers placed in routes by a sweep around the
// depot, so that the state is a feasible, plausible one.
bench_state generate_bench_state(int32_t n, uint32_t seed = 15);

// A fresh, empty folder for the progress logs the searches write.
std::string bench_scratch_folder();

}  // namespace cvrp::solve::bench
