// Both searches with the fast evaluation against the reference one: the
// tabu list's index, the neighbourhood scan, one whole cooling cycle and a
// tabu search to its first restart give the same results, lines and logs.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "annealing/annealing.h"
#include "data/clock.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "support/cancelling_instance.h"
#include "support/test_support.h"
#include "tabu/fast_scan.h"
#include "tabu/tabu_index.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using vec = std::vector<int32_t>;

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

TEST(tabu_index, mirrors_the_list_it_stands_beside) {
  // The same appends and unlinks on a plain list and on an indexed one.
  tabu_ledger plain, indexed;
  tabu_index index;
  start_tabu_index(12, &index);
  indexed.index = &index;
  std::mt19937 g(3);
  for (int32_t step = 0; step < 400; ++step) {
    if (g() % 3 != 0 || plain.head == nullptr) {
      const auto a = static_cast<int32_t>(1 + g() % 10);
      const auto b = static_cast<int32_t>(1 + g() % 10);  // duplicates and a == b too
      ledger_append(new tabu_entry{a, b, nullptr, nullptr}, &plain);
      ledger_append(new tabu_entry{a, b, nullptr, nullptr}, &indexed);
    } else {
      ledger_unlink_head(&plain);
      ledger_unlink_head(&indexed);
    }
    ASSERT_EQ(ledger_count(indexed), tabu_count(&plain.head));
    for (int32_t a = 0; a < 12; ++a)
      for (int32_t b = 0; b < 12; ++b)
        ASSERT_EQ(index_holds(index, a, b),
                  tabu_contains(a, b, &plain.head) || tabu_contains(b, a, &plain.head));
  }
  // The lists themselves are the same, both ways along.
  const tabu_entry* x = plain.head;
  const tabu_entry* y = indexed.head;
  for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
    EXPECT_EQ(x->no1, y->no1);
    EXPECT_EQ(x->no2, y->no2);
    EXPECT_EQ(x->prev == nullptr, y->prev == nullptr);
  }
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(y, nullptr);
  EXPECT_EQ(plain.tail->no1, indexed.tail->no1);
  while (plain.head != nullptr) ledger_unlink_head(&plain);
  while (indexed.head != nullptr) ledger_unlink_head(&indexed);
  EXPECT_EQ(indexed.tail, nullptr);
  EXPECT_EQ(ledger_count(indexed), 0);
}

TEST(fast_scan, takes_the_reference_scans_pair_and_delta) {
  loaded_instance s = load_reference_instance();
  fast_scan scan;
  ASSERT_TRUE(start_fast_scan(s.m, s.current.data(), s.dist(), s.demand.data(), s.capacity, &scan));
  std::mt19937 g(11);
  for (int32_t state = 0; state < 60; ++state) {
    scan.row.baseline = state % 5 == 4;  // the four-lane kernels too, wherever AVX2 is there
    std::shuffle(s.current.begin() + 1, s.current.end() - 1, g);
    s.fo = objective(s.m, s.dist(), s.capacity, 1000, s.current.data(), s.demand.data());
    // A list of up to 60 pairs i < j, and the best move itself in either
    // order; fomin from far below (nothing aspires) to far above fo
    // (everything does).
    tabu_ledger list;
    list.index = &scan.index;
    int32_t best1 = 0, best2 = 0;
    float best_delta = 0.0f;
    best_swap_move(&best1, &best2, &best_delta, s.m, s.current.data(), s.fo, s.dist(), 1000,
                   s.capacity, s.demand.data(), s.fomin, &list.head);
    if (state % 4 != 3)
      ledger_append(
          new tabu_entry{state % 2 ? best1 : best2, state % 2 ? best2 : best1, nullptr, nullptr},
          &list);
    const auto length = static_cast<int32_t>(g() % 61);
    for (int32_t k = 0; k < length; ++k) {
      const auto a = static_cast<int32_t>(1 + g() % static_cast<uint32_t>(s.m - 3));
      const auto b = static_cast<int32_t>(a + 1 + g() % static_cast<uint32_t>(s.m - 2 - a));
      ledger_append(new tabu_entry{a, b, nullptr, nullptr}, &list);
    }
    const float offsets[] = {-1e6f, -500.0f, -50.0f, 0.0f, 2000.0f, 1e9f};
    const float fomin = s.fo + offsets[state % 6];
    // Both methods: the filter, and the rows summed in full.
    for (const scan_method method : {scan_method::filtered, scan_method::rows}) {
      scan.method = method;
      int32_t ref1 = -1, ref2 = -1, fast1 = -1, fast2 = -1;
      float ref_delta = 0.0f, fast_delta = 0.0f;
      const vec before = s.current;
      best_swap_move(&ref1, &ref2, &ref_delta, s.m, s.current.data(), s.fo, s.dist(), 1000,
                     s.capacity, s.demand.data(), fomin, &list.head);
      best_swap_move(&fast1, &fast2, &fast_delta, s.m, s.current.data(), s.fo, s.dist(), 1000,
                     s.capacity, s.demand.data(), fomin, &list.head, &scan);
      const bool rows = method == scan_method::rows;
      EXPECT_EQ(s.current, before);
      EXPECT_EQ(fast1, ref1) << state << (rows ? " rows" : "");
      EXPECT_EQ(fast2, ref2) << state << (rows ? " rows" : "");
      EXPECT_EQ(bits(fast_delta), bits(ref_delta)) << state << (rows ? " rows" : "");
    }
    while (list.head != nullptr) ledger_unlink_head(&list);
  }
}

TEST(fast_scan, leaves_the_positions_alone_when_nothing_is_admissible) {
  // Two customers: the one pair is tabu and does not aspire.
  std::vector<std::vector<float>> rows(3, std::vector<float>(3, 1.0f));
  loaded_instance s = make_instance(rows, {0, 5, 5}, 160, {0, 1, 2, 0});
  fast_scan scan;
  ASSERT_TRUE(start_fast_scan(s.m, s.current.data(), s.dist(), s.demand.data(), s.capacity, &scan));
  tabu_ledger list;
  list.index = &scan.index;
  ledger_append(new tabu_entry{1, 2, nullptr, nullptr}, &list);
  int32_t no1 = -7, no2 = -7;
  float delta = 0.0f;
  best_swap_move(&no1, &no2, &delta, s.m, s.current.data(), s.fo, s.dist(), 1000, s.capacity,
                 s.demand.data(), s.fomin, &list.head, &scan);
  EXPECT_EQ(delta, no_admissible_move);
  EXPECT_EQ(no1, -7);
  EXPECT_EQ(no2, -7);
  ledger_unlink_head(&list);
}

// A whole search with one path, its console (the time lines aside), its
// log's objective and counter columns, and the state it leaves.
struct outcome {
  std::string console, log;
  vec current, best;
  uint32_t fo = 0, fomin = 0;
  int64_t work = 0;
};

std::string without_times(const std::string& text, bool log) {
  std::string kept;
  for (const std::string& line : split_lines(text)) {
    if (log)
      kept += line.substr(line.find('\t')) + "\n";
    else if (line.rfind("Tempo de execucao", 0) != 0)
      kept += line + "\n";
  }
  return kept;
}

// The evaluation a run takes: the reference, the fast path, or the fast
// path with the tabu search's rows method instead of its filter.
enum class path { reference, fast, rows };

template <typename search>
outcome run_with(const loaded_instance& start, path p, const char* log, search run) {
  loaded_instance s = start;  // its own vectors; the row pointers set to its own rows
  s.table.clear();
  for (auto& row : s.rows) s.table.push_back(row.data());
  const char* suffix[] = {"-ref", "", "-rows"};
  // A folder of the test's own: tests run in parallel.
  const std::string dir =
      scratch_dir(std::string("fast-search-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + log +
                  suffix[static_cast<int>(p)]);
  run_context ctx;
  ctx.given.folder = dir;
  ctx.set.reference_evaluation = p == path::reference;
  ctx.set.row_scan = p == path::rows;
  outcome r;
  {
    captured_console console(ctx);
    run(s, &ctx);
    r.console = without_times(console.text(), false);
  }
  r.log = without_times(read_file(dir + "/" + log), true);
  r.current = s.current;
  r.best = s.best;
  r.fo = bits(s.fo);
  r.fomin = bits(s.fomin);
  r.work = ctx.report.moves_done + ctx.report.iterations_done;
  return r;
}

void expect_same(const outcome& fast, const outcome& reference) {
  EXPECT_GT(reference.work, 0);
  EXPECT_EQ(fast.work, reference.work);
  EXPECT_EQ(fast.console, reference.console);
  EXPECT_EQ(fast.log, reference.log);
  EXPECT_EQ(fast.current, reference.current);
  EXPECT_EQ(fast.best, reference.best);
  EXPECT_EQ(fast.fo, reference.fo);
  EXPECT_EQ(fast.fomin, reference.fomin);
}

// The shipped instance, a small asymmetric and overloaded one, and a
// plateau: every distance the same, so that every delta is 0.
std::vector<loaded_instance> search_instances() {
  std::vector<std::vector<float>> rows(8, std::vector<float>(8));
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) rows[a][b] = static_cast<float>((13 * a + 5 * b) % 17) * 0.37f;
  std::vector<loaded_instance> r;
  r.push_back(load_reference_instance());
  r.push_back(
      make_instance(rows, {0, 30, 40, 20, 50, 0, 35, 25}, 50, {0, 1, 2, 4, 0, 3, 5, 0, 6, 7, 0}));
  r.push_back(make_instance(std::vector<std::vector<float>>(6, std::vector<float>(6, 2.5f)),
                            {0, 10, 20, 30, 40, 50}, 160, {0, 1, 2, 0, 3, 4, 5, 0}));
  return r;
}

TEST(fast_paths, give_one_whole_cooling_cycle_as_the_reference) {
  for (const loaded_instance& start : search_instances()) {
    const auto anneal = [](loaded_instance& s, run_context* c) {
      seed_generator(6000, *c);
      simulated_annealing(0.0f, 10000.0f, 0.7f, 10000, s.m, s.current.data(), &s.fo, s.dist(), s.n,
                          1000, s.capacity, s.demand.data(), &s.fomin, s.best.data(), read_clock(),
                          c);
    };
    expect_same(run_with(start, path::fast, "fo_SA.out", anneal),
                run_with(start, path::reference, "fo_SA.out", anneal));
  }
}

TEST(fast_paths, give_a_tabu_search_to_its_first_restart_as_the_reference) {
  const std::vector<loaded_instance> starts = search_instances();
  // The built-in parameters; and on the small instances short limits, so
  // that the 0.8 mark cuts the list, and on the plateau the zero deltas
  // grow the tenure until no move is admissible and the list is cut.
  const auto built_in = [](loaded_instance& s, run_context* c) {
    seed_generator(6000, *c);
    tabu_search(0.0f, 2000, 40, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000, s.capacity,
                s.demand.data(), &s.fomin, s.best.data(), read_clock(), 5, 10, c);
  };
  const auto short_limits = [](loaded_instance& s, run_context* c) {
    seed_generator(6000, *c);
    c->set.max_restarts = 3;
    tabu_search(1e9f, 50, 30, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000, s.capacity,
                s.demand.data(), &s.fomin, s.best.data(), read_clock(), 2, 3, c);
  };
  for (const path fast : {path::fast, path::rows}) {
    expect_same(run_with(starts[0], fast, "fo_BT.out", built_in),
                run_with(starts[0], path::reference, "fo_BT.out", built_in));
    for (size_t k = 1; k < starts.size(); ++k)
      expect_same(run_with(starts[k], fast, "fo_BT.out", short_limits),
                  run_with(starts[k], path::reference, "fo_BT.out", short_limits));
  }
}

TEST(fast_paths, give_a_tabu_search_over_large_grains_as_the_reference) {
  // Distances of multiples of 2^40 to 2^59 whose sums cancel, beside
  // penalties of a few thousand.
  std::vector<loaded_instance> starts;
  starts.push_back(smallest_cancelling_instance());
  starts.push_back(cancelling_instance(20, 0x1p40f, 60000, 0, 4));
  starts.push_back(cancelling_instance(20, 0x1p50f, 64, 1, 5));
  starts.push_back(cancelling_instance(20, 0x1p59f, 7, 1, 6));
  const auto search = [](loaded_instance& s, run_context* c) {
    seed_generator(4000, *c);
    c->set.max_restarts = 2;
    tabu_search(1e9f, 40, 20, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000, s.capacity,
                s.demand.data(), &s.fomin, s.best.data(), read_clock(), 2, 3, c);
  };
  for (const loaded_instance& start : starts) {
    const outcome reference = run_with(start, path::reference, "fo_BT.out", search);
    for (const path fast : {path::fast, path::rows})
      expect_same(run_with(start, fast, "fo_BT.out", search), reference);
  }
  // The smallest reaches the one feasible solution, of distance 0.
  EXPECT_EQ(run_with(starts[0], path::reference, "fo_BT.out", search).fomin, bits(0.0f));
}

TEST(append_progress, prints_a_64_bit_count_as_the_32_bit_one) {
  const std::string dir = scratch_dir("progress-64");
  run_context ctx;
  ctx.given.folder = dir;
  const int32_t small = 257023;
  const int64_t same = 257023;
  const int64_t large = 3000000000;  // past 2^31, where a 32-bit count would wrap
  append_progress("a.out", 1.5f, 601.57f, &small, &ctx);
  append_progress("b.out", 1.5f, 601.57f, &same, &ctx);
  append_progress("b.out", 1.5f, 601.57f, &large, &ctx);
  const auto lines = split_lines(read_file(dir + "/b.out"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + "\n", read_file(dir + "/a.out"));
  EXPECT_EQ(lines[1], "1.50\t  601.57\t  3000000000");
}

}  // namespace
