// One neighbourhood scan of the tabu search (best_swap_move) on the shipped
// instance, after one cooling cycle of the annealing, with a tabu list of
// 40 entries (the built-in initial tenure): the reference evaluation against
// the fast one, with AVX2 and with the baseline's four lanes.
#include <benchmark/benchmark.h>

#include <random>

#include "annealing/annealing.h"
#include "bench_state.h"
#include "data/clock.h"
#include "tabu/fast_scan.h"
#include "tabu/tabu_index.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

constexpr int32_t list_length = 40;

// The annealed state and a list of `list_length` pairs i < j, mirrored in
// the fast scan's index.
struct scan_fixture {
  bench_state s = load_bench_state();
  fast_scan scan;
  tabu_ledger list;

  scan_fixture() {
    run_context ctx;
    ctx.given.console = nullptr;
    ctx.given.folder = bench_scratch_folder();
    ctx.set.max_cycles = 1;
    simulated_annealing(0.0f, 10000.0f, 0.7f, 10000, s.m, s.current.data(), &s.fo, s.dist(), s.n,
                        s.penalty_weight, s.capacity, s.demand.data(), &s.fomin, s.best.data(),
                        read_clock(), &ctx);
    s.current = s.best;
    s.fo = s.fomin;
    start_fast_scan(s.m, s.current.data(), s.dist(), s.demand.data(), s.capacity, &scan);
    list.index = &scan.index;
    std::mt19937 pairs(12345);
    std::uniform_int_distribution<int32_t> position(1, s.m - 2);
    while (ledger_count(list) < list_length) {
      const int32_t a = position(pairs);
      const int32_t b = position(pairs);
      if (a == b) continue;
      ledger_append(new tabu_entry{a < b ? a : b, a < b ? b : a, nullptr, nullptr}, &list);
    }
  }
  ~scan_fixture() {
    while (list.head != nullptr) ledger_unlink_head(&list);
  }
};

enum class path { reference, fast, baseline };

void scan(benchmark::State& state, path p) {
  scan_fixture f;
  bench_state& s = f.s;
  const bool fast = p != path::reference;
  f.scan.row.baseline = p == path::baseline;
  int32_t no1 = 0;
  int32_t no2 = 0;
  float delta = 0.0f;
  for (auto _ : state) {
    best_swap_move(&no1, &no2, &delta, s.m, s.current.data(), s.fo, s.dist(), s.penalty_weight,
                   s.capacity, s.demand.data(), s.fomin, &f.list.head, fast ? &f.scan : nullptr);
    benchmark::DoNotOptimize(delta);
  }
  state.counters["pairs/s"] = benchmark::Counter(static_cast<double>((s.m - 2) * (s.m - 3) / 2),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(scan, reference, path::reference)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scan, fast, path::fast)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// The fast path as a processor without AVX2 runs it (four lanes).
BENCHMARK_CAPTURE(scan, baseline, path::baseline)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
