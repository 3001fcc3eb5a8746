// The annealing's moves per second, from the built-in run's placement and
// seed with the built-in schedule, the console silenced, with the reference
// evaluation and with the fast one: over its first 50 cooling cycles (12.24
// million moves, about what the reference makes in the 5 seconds of the
// hybrid method), and over the first cycle alone (330,000 moves), the
// hottest, where the most moves are accepted and need the full running sum.
#include <benchmark/benchmark.h>

#include "annealing/annealing.h"
#include "bench_state.h"
#include "data/clock.h"
#include "model/random_draws.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

void anneal(benchmark::State& state, bool reference, int64_t cycles) {
  bench_state s = load_bench_state();
  const std::vector<int32_t> placement = s.current;
  const float start_fo = s.fo;
  const std::string folder = bench_scratch_folder();
  int64_t moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.current = s.best = placement;
    s.fo = s.fomin = start_fo;
    run_context ctx;
    ctx.given.console = nullptr;
    ctx.given.folder = folder;
    seed_generator(6000, ctx);
    ctx.set.max_cycles = cycles;
    ctx.set.reference_evaluation = reference;
    state.ResumeTiming();
    // No time limit: the cycle budget alone ends it.
    simulated_annealing(1e30f, 10000.0f, 0.7f, 10000, s.m, s.current.data(), &s.fo, s.dist(), s.n,
                        s.penalty_weight, s.capacity, s.demand.data(), &s.fomin, s.best.data(),
                        read_clock(), &ctx);
    moves += ctx.report.moves_done;
    benchmark::DoNotOptimize(s.fomin);
  }
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

void annealing(benchmark::State& state, bool reference) { anneal(state, reference, 50); }
void first_cycle(benchmark::State& state, bool reference) { anneal(state, reference, 1); }

}  // namespace

BENCHMARK_CAPTURE(annealing, reference, true)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(annealing, fast, false)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_cycle, reference, true)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_cycle, fast, false)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
