// ils's engine at 100, 1000 and 10,000 customers on generated instances
// (bench_state.h): one run of a fixed count of ruin-and-recreate iterations
// from the sweep, with its moves evaluated and its local-search descents
// per second of the run.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench_state.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/search/route_method.h"
#include "solve/search/route_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

// One instance and its neighbourhoods per size, made once: at 10,000
// customers the matrix alone is 400 MB and a second to fill.
struct engine_input {
  bench_state s;
  search_instance instance;
  neighbour_lists neighbours;
};

const engine_input& input_of(int32_t n) {
  static std::map<int32_t, std::unique_ptr<engine_input>> made;
  std::unique_ptr<engine_input>& input = made[n];
  if (!input) {
    input = std::make_unique<engine_input>();
    input->s = generate_bench_state(n);
    input->instance = {n, input->s.dist(), input->s.demand.data(), input->s.capacity};
    input->neighbours = make_neighbour_lists(input->instance, default_granular);
  }
  return *input;
}

void route_search_run(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const int64_t iterations = state.range(1);
  const engine_input& input = input_of(n);
  search_settings settings;
  settings.routes = input.s.m - n - 1;
  settings.max_iterations = iterations;
  settings.time_budget = 1e9;
  int64_t evaluations = 0, descents = 0;
  for (auto _ : state) {
    settings.seed = static_cast<uint32_t>(evaluations + 1);
    const search_outcome outcome =
        route_search(input.instance, input.neighbours, settings, input.s.current, {});
    evaluations += outcome.moves_evaluated;
    descents += outcome.descents;
    benchmark::DoNotOptimize(outcome.distance);
  }
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["descents/s"] =
      benchmark::Counter(static_cast<double>(descents), benchmark::Counter::kIsRate);
}

}  // namespace

// {customers, ruin-and-recreate iterations per run}
BENCHMARK(route_search_run)
    ->Args({100, 2000})
    ->Args({1000, 2000})
    ->Args({10000, 500})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
