// The neighbourhood scan and one whole tabu iteration at 50, 200, 500 and
// 1000 customers on generated instances (bench_state.h), each after 100
// tabu iterations from a sweep (each benchmark makes its own), with a list of 40 pairs: the
// reference evaluation beside the rows method (every delta summed in full, in SIMD lanes) beside
// the filtered one (estimates, full sums for the few).  The filtered runs also count the pairs kept
// and summed in full per scan.
#include <benchmark/benchmark.h>

#include "bench_state.h"
#include "data/console.h"
#include "tabu/fast_scan.h"
#include "tabu/tabu_index.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

enum class path { reference, rows, filtered };

constexpr int32_t tenure = 40;

// A search state: the vector, its objective, the list and the fast scan.
struct search_state {
  bench_state s;
  fast_scan scan;
  tabu_ledger list;
  int32_t no1 = 0, no2 = 0;
  float delta = 0.0f;

  explicit search_state(int32_t n) : s(generate_bench_state(n)) {
    start_fast_scan(s.m, s.current.data(), s.dist(), s.demand.data(), s.capacity, &scan);
    list.index = &scan.index;
    for (int32_t k = 0; k < 100; ++k) iterate(path::filtered);
  }
  ~search_state() {
    while (list.head != nullptr) ledger_unlink_head(&list);
  }

  void find(path p) {
    scan.method = p == path::rows ? scan_method::rows : scan_method::filtered;
    best_swap_move(&no1, &no2, &delta, s.m, s.current.data(), s.fo, s.dist(), s.penalty_weight,
                   s.capacity, s.demand.data(), s.fomin, &list.head,
                   p == path::reference ? nullptr : &scan);
  }

  // One iteration as the search makes it: the scan, the list, the move.
  void iterate(path p) {
    find(p);
    if (delta == no_admissible_move) return;
    ledger_append(new tabu_entry{no1, no2, nullptr, nullptr}, &list);
    if (ledger_count(list) > tenure) ledger_unlink_head(&list);
    std::swap(s.current[static_cast<size_t>(no1)], s.current[static_cast<size_t>(no2)]);
    s.fo = static_cast<float>(static_cast<double>(s.fo) + static_cast<double>(delta));
    if (s.fo < s.fomin) s.fomin = s.fo;
  }
};

void count(benchmark::State& state, const search_state& w, int64_t scans) {
  const double pairs = static_cast<double>(w.s.m - 2) * static_cast<double>(w.s.m - 3) / 2.0;
  state.counters["pairs/s"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
  if (w.scan.method != scan_method::filtered || scans == 0) return;
  state.counters["kept"] = static_cast<double>(w.scan.kept) / static_cast<double>(scans);
  state.counters["summed"] = static_cast<double>(w.scan.summed) / static_cast<double>(scans);
}

void scan(benchmark::State& state, int32_t n, path p) {
  search_state w(n);
  w.scan.kept = w.scan.summed = 0;
  int64_t scans = 0;
  for (auto _ : state) {
    w.find(p);
    benchmark::DoNotOptimize(w.delta);
    ++scans;
  }
  count(state, w, scans);
}

void iteration(benchmark::State& state, int32_t n, path p) {
  search_state w(n);
  w.scan.kept = w.scan.summed = 0;
  int64_t scans = 0;
  for (auto _ : state) {
    w.iterate(p);
    benchmark::DoNotOptimize(w.s.fo);
    ++scans;
  }
  count(state, w, scans);
}

// The families are named by size, so that cvrp_bench prints each size's
// ratios: scan_n1000/reference over scan_n1000/filtered, and so on.
#define SIZED(kind, n)                                                                       \
  void kind##_n##n(benchmark::State& state, path p) { kind(state, n, p); }                   \
  BENCHMARK_CAPTURE(kind##_n##n, reference, path::reference)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(kind##_n##n, rows, path::rows)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(kind##_n##n, filtered, path::filtered)->Unit(benchmark::kMillisecond);

SIZED(scan, 50)
SIZED(scan, 200)
SIZED(scan, 500)
SIZED(scan, 1000)
SIZED(iteration, 50)
SIZED(iteration, 200)
SIZED(iteration, 500)
SIZED(iteration, 1000)

}  // namespace
