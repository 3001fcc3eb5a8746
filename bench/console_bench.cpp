// The console's share of a tabu search: the same iterations (the search to
// its first restart from the built-in run's placement) with the console
// silenced and writing to a file, as when standard output is redirected.
// And the iteration lines themselves, by printf and by the search's own
// formatting, over the values of that search.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_state.h"
#include "data/clock.h"
#include "data/console.h"
#include "model/random_draws.h"
#include "tabu/progress_lines.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

void console(benchmark::State& state, bool to_file) {
  bench_state s = load_bench_state();
  const std::vector<int32_t> placement = s.current;
  const float start_fo = s.fo;
  const std::string folder = bench_scratch_folder();
  std::FILE* file = std::tmpfile();
  for (auto _ : state) {
    state.PauseTiming();
    s.current = s.best = placement;
    s.fo = s.fomin = start_fo;
    run_context ctx;
    ctx.given.console = to_file ? file : nullptr;
    ctx.given.folder = folder;
    seed_generator(6000, ctx);
    ctx.set.max_restarts = 1;
    state.ResumeTiming();
    tabu_search(0.0f, 2000, 40, s.m, s.current.data(), &s.fo, s.dist(), s.n, s.penalty_weight,
                s.capacity, s.demand.data(), &s.fomin, s.best.data(), read_clock(), 5, 10, &ctx);
    std::rewind(file);  // keeps the file small; the lines were written
  }
  std::fclose(file);
}

// Values like a search's: deltas and objectives with six decimals of
// noise, positions and counts of every width.
void lines(benchmark::State& state, bool by_printf) {
  std::FILE* file = std::tmpfile();
  run_context ctx;
  ctx.given.console = file;
  int32_t k = 0;
  for (auto _ : state) {
    const float delta = static_cast<float>(k % 977) * 0.37f - 150.0f;
    const float fo = 524.61f + static_cast<float>(k % 1999) * 0.013f;
    const int32_t no1 = 1 + k % 53, no2 = 2 + k % 53, without = k % 2001;
    if (by_printf) {
      console_print(ctx, "melhor delta = %4f\n", static_cast<double>(delta));
      console_print(ctx, "no1 = %2d no2 = %2d \n", no1, no2);
      console_print(ctx, "fo = %5f     iteracoes sem melhora = %5d\n", static_cast<double>(fo),
                    without);
    } else {
      print_move_lines(delta, no1, no2, ctx);
      print_fo_line(fo, without, ctx);
    }
    if (++k % 4096 == 0) std::rewind(file);
  }
  std::fclose(file);
}

}  // namespace

BENCHMARK_CAPTURE(console, silenced, false)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(console, file, true)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines, reference, true)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(lines, fast, false)->Repetitions(9)->ReportAggregatesOnly(true);
