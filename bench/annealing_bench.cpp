// The annealing's moves per second: one whole cooling cycle of the built-in
// schedule (330,000 moves) from the built-in run's placement and seed, the
// console silenced, with the reference evaluation and with the fast one.
#include <benchmark/benchmark.h>

#include "annealing/annealing.h"
#include "bench_state.h"
#include "data/clock.h"
#include "data/console.h"
#include "data/output_files.h"
#include "model/random_draws.h"

namespace {

void annealing(benchmark::State& state, bool reference) {
  bench_state s = load_bench_state();
  const std::vector<int32_t> placement = s.current;
  const float start_fo = s.fo;
  set_console(nullptr);
  set_output_folder(bench_scratch_folder());
  int64_t moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.current = s.best = placement;
    s.fo = s.fomin = start_fo;
    seed_generator(6000);
    search_controls controls;
    controls.max_cycles = 1;
    controls.reference_evaluation = reference;
    state.ResumeTiming();
    simulated_annealing(0.0f, 10000.0f, 0.7f, 10000, s.m, s.current.data(), &s.fo, s.dist(), s.n,
                        s.penalty_weight, s.capacity, s.demand.data(), &s.fomin, s.best.data(),
                        read_clock(), &controls);
    moves += controls.moves_done;
    benchmark::DoNotOptimize(s.fomin);
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  set_console(stdout);
  set_output_folder("");
}

}  // namespace

BENCHMARK_CAPTURE(annealing, reference, true)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(annealing, fast, false)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
