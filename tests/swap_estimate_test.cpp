// The bound of the swap estimates (model/swap_estimate.h) held against the
// exact deltas on states made to strain it, its conditions and each step of
// its proof, and both fast scan methods held to the reference scan on the
// same states and over large grains whose sums cancel.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/fast_evaluation.h"
#include "model/objective.h"
#include "model/route_loads.h"
#include "model/swap_estimate.h"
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
using table = std::vector<std::vector<float>>;

size_t at(int32_t p) { return static_cast<size_t>(p); }

struct strained_case {
  std::string name;
  loaded_instance s;
  bool exact;  // the grain makes every sum exact
};

// n customers in `routes` routes of consecutive numbers, demands d each.
loaded_instance in_routes(table rows, int32_t routes, int32_t d, int32_t capacity) {
  const auto n = static_cast<int32_t>(rows.size()) - 1;
  vec v = {0};
  for (int32_t c = 1; c <= n; ++c) {
    v.push_back(c);
    if (c * routes % n < routes && c < n) v.push_back(0);
  }
  v.push_back(0);
  vec demand(rows.size(), d);
  demand[0] = 0;
  return make_instance(std::move(rows), demand, capacity, v);
}

table random_table(int32_t nodes, uint32_t seed, float low, float high) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> x(low, high);
  table rows(static_cast<size_t>(nodes), std::vector<float>(static_cast<size_t>(nodes)));
  for (auto& row : rows)
    for (float& d : row) d = x(g);
  return rows;
}

std::vector<strained_case> strained_cases() {
  std::vector<strained_case> c;
  // A running sum that rounds the same way at every step: past 2^24, where
  // floats lie 2 apart, each leg of 1.5 adds 2.
  table climb(401, std::vector<float>(401, 1.5f));
  for (auto& row : climb) row[0] = 16777216.0f;
  climb[0].assign(401, 16777216.0f);
  c.push_back({"a sum that rounds up at every step", in_routes(climb, 1, 1, 1000000), false});
  c.push_back({"huge distances", in_routes(random_table(61, 1, 1e30f, 3e30f), 4, 10, 200), false});
  c.push_back(
      {"subnormal distances", in_routes(random_table(61, 2, 1e-44f, 1e-40f), 4, 10, 200), false});
  c.push_back({"a long vector of fractions",
               in_routes(random_table(501, 3, 0.0f, 1000.0f), 40, 10, 150), false});
  // Ties: two values only, one of them inexact in binary.
  table ties = random_table(81, 4, 0.0f, 1.0f);
  for (auto& row : ties)
    for (float& d : row) d = d < 0.5f ? 0.1f : 0.2f;
  c.push_back({"ties", in_routes(ties, 5, 10, 170), false});
  table whole = random_table(301, 5, 0.0f, 1400.0f);
  for (auto& row : whole)
    for (float& d : row) d = std::nearbyint(d);
  c.push_back({"whole distances, overloaded", in_routes(whole, 20, 10, 140), true});
  // Every sum exact in single precision, but past 2^53 in double beside
  // penalties and fo of a few thousand.
  c.push_back({"grain 2^40, cancelling", cancelling_instance(60, 0x1p40f, 60000, 0, 1), false});
  c.push_back({"grain 2^50, cancelling", cancelling_instance(60, 0x1p50f, 64, 1, 2), false});
  c.push_back({"grain 2^59, cancelling", cancelling_instance(60, 0x1p59f, 7, 0, 3), false});
  return c;
}

vec shuffled(const vec& v, uint32_t seed) {
  vec r = v;
  std::mt19937 g(seed);
  std::shuffle(r.begin() + 1, r.end() - 1, g);
  return r;
}

TEST(swap_estimate, bounds_the_exact_delta_of_every_candidate_tried) {
  for (strained_case& k : strained_cases()) {
    loaded_instance& s = k.s;
    const vec v = shuffled(s.current, 7);
    const float fo = objective(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data());
    distance_copy d;
    copy_distances(s.dist(), nodes_of(s.m, v.data()), &d);
    vector_evaluation e;
    start_evaluation(s.m, v.data(), d, s.demand.data(), s.capacity, &e);
    swap_estimate est;
    start_swap_estimate(s.m, &est);
    fill_swap_estimate(e, d.largest, d.grain, &est);
    estimate_against(fo, &est);
    ASSERT_TRUE(est.bounded) << k.name;
    EXPECT_EQ(est.exact_deltas, k.exact) << k.name;
    // Every pair of short vectors; of long ones the first and last rows,
    // where the running sum is longest and shortest, and a sample between.
    std::mt19937 g(11);
    int32_t tried = 0;
    for (int32_t i = 1; i <= s.m - 3; ++i)
      for (int32_t j = i + 1; j <= s.m - 2; ++j) {
        if (v[i] == v[j]) continue;
        if (s.m > 120 && i > 3 && i < s.m - 6 && j > i + 2 && g() % 200 != 0) continue;
        const int32_t penalty = excess_after_swap(e.routes, v.data(), i, j) * 1000;
        const swap_bound b = bound_of_swap(est, e, d, v.data(), i, j, penalty, fo);
        vec w = v;
        std::swap(w[i], w[j]);
        const float distance = total_distance(s.m, s.dist(), w.data());
        const double before_rounding =
            static_cast<double>(penalty) + static_cast<double>(distance) - static_cast<double>(fo);
        const float delta =
            move_delta(s.m, s.dist(), s.capacity, 1000, w.data(), s.demand.data(), fo);
        ASSERT_LE(std::fabs(before_rounding - b.estimate), b.allowance)
            << k.name << " (" << i << ", " << j << ")";
        // What the scan relies on: the delta is at least the least value, rounded.
        ASSERT_GE(delta, static_cast<float>(b.estimate - b.allowance)) << k.name;
        if (k.exact) {
          ASSERT_EQ(b.estimate, before_rounding) << k.name;
        }
        ++tried;
      }
    EXPECT_GT(tried, 1000) << k.name;
  }
}

TEST(swap_estimate, the_climbing_sum_needs_most_of_its_allowance) {
  // The bound is no formality: where every addition rounds the same way
  // the estimate misses by a good share of the allowance.
  std::vector<strained_case> all = strained_cases();
  loaded_instance& s = all[0].s;
  distance_copy d;
  copy_distances(s.dist(), nodes_of(s.m, s.current.data()), &d);
  vector_evaluation e;
  start_evaluation(s.m, s.current.data(), d, s.demand.data(), s.capacity, &e);
  swap_estimate est;
  start_swap_estimate(s.m, &est);
  fill_swap_estimate(e, d.largest, d.grain, &est);
  estimate_against(s.fo, &est);
  const vec& v = s.current;
  // Swapping the first customer (behind the leg of 2^24) with the last.
  const int32_t i = 1, j = s.m - 2;
  vec w = v;
  std::swap(w[i], w[j]);
  const float distance = total_distance(s.m, s.dist(), w.data());
  const double t = static_cast<double>(distance) - static_cast<double>(s.fo);
  const swap_bound b = bound_of_swap(est, e, d, v.data(), i, j, 0, s.fo);
  EXPECT_LE(std::fabs(t - b.estimate), b.allowance);
  EXPECT_GT(std::fabs(t - b.estimate), 0.1 * b.allowance);
}

TEST(swap_estimate, holds_the_proofs_conditions) {
  // Where a condition fails the estimate is not used (bounded), or sums
  // may round in single precision (exact), or in double (exact_deltas).
  struct condition_case {
    std::string name;
    float scale;  // of the distances, whole numbers 1 to 3 (or 0)
    int32_t m;    // of the vector 0 1 2 0 1 2 ...
    float fo;     // NaN: the vector's objective
    bool bounded, exact, exact_deltas;
  };
  const float nan = std::nanf("");
  const condition_case cases[] = {
      {"whole distances", 1.0f, 7, nan, true, true, true},
      {"fo infinite", 1.0f, 7, INFINITY, false, false, false},
      {"an infinite distance", INFINITY, 7, nan, false, false, false},
      {"a vector of 2^20 positions", 1.0f, 1 << 20, nan, false, false, false},
      {"sums just past 2^24 grains", 31.0f, 1 << 19, nan, true, false, false},
      {"grain 2^40, sums below 2^53", 0x1p40f, 7, 2000.0f, true, true, true},
      {"grain 2^59, sums past 2^53", 0x1p59f, 7, 2000.0f, true, true, false},
      {"fo not a multiple of the grain", 0.25f, 7, 0.125f, true, true, false},
      {"fo past 2^32", 1.0f, 7, 0x1p32f, true, true, false},
  };
  for (const condition_case& k : cases) {
    table rows = {{0, 1, 2}, {3, 0, 1}, {2, 3, 0}};
    for (auto& row : rows)
      for (float& x : row) x *= k.scale;
    if (std::isinf(k.scale)) rows[0][0] = rows[1][1] = rows[2][2] = 0.0f;
    vec v(at(k.m));
    for (int32_t p = 0; p < k.m; ++p) v[at(p)] = p % 3;
    v.back() = 0;
    loaded_instance s = make_instance(rows, {0, 1, 1}, 1000000, v);
    distance_copy d;
    copy_distances(s.dist(), 3, &d);
    vector_evaluation e;
    start_evaluation(s.m, v.data(), d, s.demand.data(), s.capacity, &e);
    swap_estimate est;
    start_swap_estimate(s.m, &est);
    fill_swap_estimate(e, d.largest, d.grain, &est);
    estimate_against(std::isnan(k.fo) ? s.fo : k.fo, &est);
    EXPECT_EQ(est.bounded, k.bounded) << k.name;
    EXPECT_EQ(est.bounded && est.exact, k.exact) << k.name;
    EXPECT_EQ(est.bounded && est.exact_deltas, k.exact_deltas) << k.name;
  }
}

// The steps of the proof one by one, against exact sums, on states made so
// that each term of the allowance is needed: how far each step's quantity
// lies beyond what its term leaves out is kept, and must be above 0 where
// the state is made for it.
struct proof_case {
  std::string name;
  loaded_instance s;
  vec v;
  bool needs_rest, needs_growth, needs_moved_in_sieve;
};

// Twice x as an integer: exact for the states below, whose every value is a
// multiple of 1/2 below 2^100.
__extension__ typedef __int128 wide_int;

wide_int halves(double x) {
  const double h = 2.0 * x;
  EXPECT_TRUE(h == std::nearbyint(h) && std::fabs(h) < 0x1p100) << x;
  return static_cast<wide_int>(h);
}

double size_of_halves(wide_int x) { return std::fabs(static_cast<double>(x)) / 2.0; }

std::vector<proof_case> proof_cases() {
  std::vector<proof_case> c;
  // Legs of 2^60 out and back beside odd units: the suffix sums in double
  // lose the units.
  table wide(31, std::vector<float>(31));
  std::mt19937 g(5);
  for (size_t a = 0; a < 31; ++a)
    for (size_t b = 0; b < 31; ++b) wide[a][b] = static_cast<float>(1 + 2 * (g() % 5));
  for (size_t b = 1; b < 31; ++b) {
    wide[0][b] = 0x1p60f;
    wide[b][0] = -0x1p60f;
  }
  loaded_instance huge_and_small = in_routes(wide, 10, 1, 100);
  const vec w = huge_and_small.current;
  c.push_back({"legs of 2^60 beside odd units", std::move(huge_and_small), w, true, false, false});
  // A stretch of zero legs (0 -> 1 -> ... -> 20), 2^22 between its other
  // nodes, 1.5 elsewhere: swapping two of its nodes moves in 2^24 and
  // moves out 0, and past it the swapped sum, above 2^24, gains 0.5 at
  // every leg of 1.5, while the current one, below 2^23, is exact.
  table stretch(61, std::vector<float>(61, 1.5f));
  for (size_t a = 0; a <= 20; ++a)
    for (size_t b = 0; b <= 20; ++b) stretch[a][b] = b == a + 1 ? 0.0f : 0x1p22f;
  loaded_instance climb_past = in_routes(stretch, 1, 1, 1000);
  const vec z = climb_past.current;
  c.push_back({"zero legs swapped for 2^24", std::move(climb_past), z, false, true, false});
  // Large grains whose sums cancel along the vector but not along its
  // swaps: between two depot markers the row's base is fo alone, a
  // penalty, beside new legs of many grains.
  for (const float grain : {0x1p40f, 0x1p59f}) {
    loaded_instance k = cancelling_instance(40, grain, grain < 0x1p50f ? 60000 : 7, 4, 8);
    const vec v = shuffled(k.current, 9);
    cancel_along(v, &k);
    c.push_back({"grain 2^" + std::to_string(std::ilogb(grain)) + ", cancelling", std::move(k), v,
                 false, false, true});
  }
  // A long vector past 2^24, every addition rounding up.
  table climb(401, std::vector<float>(401, 1.5f));
  for (auto& row : climb) row[0] = 16777216.0f;
  climb[0].assign(401, 16777216.0f);
  loaded_instance up = in_routes(climb, 1, 1, 1000000);
  const vec u = shuffled(up.current, 10);
  c.push_back({"a long vector rounding up past 2^24", std::move(up), u, false, false, false});
  return c;
}

TEST(swap_estimate, every_step_of_the_proof_holds_and_each_term_is_needed) {
  for (proof_case& k : proof_cases()) {
    loaded_instance& s = k.s;
    const vec& v = k.v;
    const float fo = objective(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data());
    distance_copy d;
    copy_distances(s.dist(), nodes_of(s.m, v.data()), &d);
    vector_evaluation e;
    start_evaluation(s.m, v.data(), d, s.demand.data(), s.capacity, &e);
    swap_estimate est;
    start_swap_estimate(s.m, &est);
    fill_swap_estimate(e, d.largest, d.grain, &est);
    estimate_against(fo, &est);
    ASSERT_TRUE(est.bounded) << k.name;
    const auto dist = [&](int32_t a, int32_t b) { return s.rows[at(a)][at(b)]; };
    // How far beyond its bound without the term each step went, at most.
    double rest_beyond = -INFINITY, growth_beyond = -INFINITY, sieve_beyond = -INFINITY;
    int32_t broken = 0;
    std::mt19937 g(12);
    for (int32_t i = 1; i <= s.m - 3; ++i) {
      // The suffix sum: rest_i = prefix[i - 1] + l_i + ... + l_{m-1}.
      wide_int rest = halves(e.prefix[at(i - 1)]);
      for (int32_t l = i; l <= s.m - 1; ++l) rest += halves(e.leg[at(l)]);
      const double rest_error = size_of_halves(halves(est.rest[at(i)]) - rest);
      broken += rest_error > est.rest_error;
      rest_beyond = std::max(rest_beyond, rest_error);
      const row_estimate row = estimate_row(est, e, i, fo);
      for (int32_t j = i + 1; j <= s.m - 2; ++j) {
        if (v[i] == v[j]) continue;
        if (s.m > 120 && i > 3 && i < s.m - 6 && j > i + 2 && g() % 100 != 0) continue;
        vec w = v;
        std::swap(w[i], w[j]);
        // The partial sums: |S'_k| <= |S_k| + M + G from leg i on.
        double moved = 0.0;
        for (int32_t l = i; l <= std::min(j + 1, s.m - 1); ++l)
          if (l <= i + 1 || l >= j)
            moved += std::fabs(e.leg[at(l)]) + std::fabs(dist(w[l - 1], w[l]));
        float partial = 0.0f;
        for (int32_t l = 1; l <= s.m - 1; ++l) {
          partial = partial + dist(w[l - 1], w[l]);
          if (l < i) continue;
          const double without = std::fabs(e.prefix[at(l)]) + moved;
          broken += std::fabs(partial) > without + est.growth;
          growth_beyond = std::max(growth_beyond, std::fabs(partial) - without);
        }
        if (j == i + 1) continue;
        // The first sieve: within single_estimate_error of the estimate
        // without penalty, base + in - out, in exact arithmetic.
        const float a = dist(v[i - 1], v[j]), b = dist(v[j], v[i + 1]);
        const float c = dist(v[j - 1], v[i]), f = dist(v[i], v[j + 1]);
        float y = 0.0f;
        single_estimate(static_cast<float>(row.base), a, b, c, f, est.pair_out_single[at(j)], y);
        const wide_int exact = halves(row.base) + halves(a) + halves(b) + halves(c) + halves(f) -
                               halves(e.leg[at(j)]) - halves(e.leg[at(j + 1)]);
        const double sieve_error = size_of_halves(halves(y) - exact);
        broken += sieve_error > single_estimate_error(est, row.base);
        sieve_beyond = std::max(
            sieve_beyond, sieve_error - 8.0 * float_unit * std::fabs(row.base) * (1.0 + 0x1p-20));
      }
    }
    EXPECT_EQ(broken, 0) << k.name;
    if (k.needs_rest) {
      EXPECT_GT(rest_beyond, 0.0) << k.name;
    }
    if (k.needs_growth) {
      EXPECT_GT(growth_beyond, 0.0) << k.name;
    }
    if (k.needs_moved_in_sieve) {
      EXPECT_GT(sieve_beyond, 0.0) << k.name;
    }
  }
}

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

// Both methods of the fast scan, the filter and the rows summed in full.
const scan_method methods[] = {scan_method::filtered, scan_method::rows};

TEST(fast_scan_methods, take_the_reference_scans_pair_and_delta_on_strained_states) {
  std::vector<strained_case> all = strained_cases();
  // A plateau larger than the filter's room for near ties: every customer
  // swap keeps every route at capacity and every distance; the scan falls
  // back to whole rows.
  all.push_back(
      {"a wide plateau", in_routes(table(181, std::vector<float>(181, 0.25f)), 6, 10, 300), true});
  for (strained_case& k : all) {
    loaded_instance& s = k.s;
    for (int32_t state = 0; state < 3; ++state) {
      const bool plateau = k.name == "a wide plateau";
      vec v = plateau ? s.current : shuffled(s.current, 20 + static_cast<uint32_t>(state));
      const float fo = objective(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data());
      fast_scan scan;
      scan.tables_up_to = state == 1 ? 0 : s.m;  // rows gathered afresh too
      ASSERT_TRUE(start_fast_scan(s.m, v.data(), s.dist(), s.demand.data(), s.capacity, &scan));
      scan.row.baseline = state == 2;  // the four-lane forms too
      tabu_ledger list;
      list.index = &scan.index;
      // The reference's own best pair made tabu (state 0 and 2), and others.
      int32_t best1 = 0, best2 = 0;
      float best_delta = 0.0f;
      best_swap_move(&best1, &best2, &best_delta, s.m, v.data(), fo, s.dist(), 1000, s.capacity,
                     s.demand.data(), fo, &list.head);
      if (state != 1 && best_delta != no_admissible_move)
        ledger_append(new tabu_entry{best2, best1, nullptr, nullptr}, &list);
      for (int32_t p = 1; p + 3 < s.m; p += 7)
        ledger_append(new tabu_entry{p, p + 2, nullptr, nullptr}, &list);
      // fomin at fo (no tabu pair aspires unless it improves) and far above.
      for (const float fomin : {fo, fo + 1e6f})
        for (const scan_method method : methods) {
          scan.method = method;
          int32_t ref1 = -1, ref2 = -1, fast1 = -1, fast2 = -1;
          float ref_delta = 0.0f, fast_delta = 0.0f;
          best_swap_move(&ref1, &ref2, &ref_delta, s.m, v.data(), fo, s.dist(), 1000, s.capacity,
                         s.demand.data(), fomin, &list.head);
          best_swap_move(&fast1, &fast2, &fast_delta, s.m, v.data(), fo, s.dist(), 1000, s.capacity,
                         s.demand.data(), fomin, &list.head, &scan);
          const auto where = k.name + " " + std::to_string(state) +
                             (method == scan_method::rows ? " rows" : " filtered");
          EXPECT_EQ(fast1, ref1) << where;
          EXPECT_EQ(fast2, ref2) << where;
          EXPECT_EQ(bits(fast_delta), bits(ref_delta)) << where;
        }
      if (plateau) {
        EXPECT_EQ(scan.summed, 0);
      }
      while (list.head != nullptr) ledger_unlink_head(&list);
    }
  }
}

// One scan with the reference and with each fast method, held to the same
// pair and delta bits; the reference's result returned.
struct scan_result {
  int32_t no1 = -1, no2 = -1;
  float delta = 0.0f;
};

scan_result expect_one_scan(loaded_instance& s, vec v, float fo, const std::string& where) {
  scan_result ref;
  tabu_entry* none = nullptr;
  best_swap_move(&ref.no1, &ref.no2, &ref.delta, s.m, v.data(), fo, s.dist(), 1000, s.capacity,
                 s.demand.data(), fo, &none);
  for (const scan_method method : methods) {
    fast_scan scan;
    EXPECT_TRUE(start_fast_scan(s.m, v.data(), s.dist(), s.demand.data(), s.capacity, &scan));
    scan.method = method;
    scan_result fast;
    best_swap_move(&fast.no1, &fast.no2, &fast.delta, s.m, v.data(), fo, s.dist(), 1000, s.capacity,
                   s.demand.data(), fo, &none, &scan);
    const std::string how = where + (method == scan_method::rows ? " rows" : " filtered");
    EXPECT_EQ(fast.no1, ref.no1) << how;
    EXPECT_EQ(fast.no2, ref.no2) << how;
    EXPECT_EQ(bits(fast.delta), bits(ref.delta)) << how;
  }
  return ref;
}

TEST(fast_scan_methods, take_the_smallest_cancelling_swap) {
  // Sums of 2^59 that cancel: the delta is the penalty's -2000 alone.
  loaded_instance s = smallest_cancelling_instance();
  ASSERT_EQ(s.fo, 2000.0f);
  const scan_result r = expect_one_scan(s, s.current, s.fo, "smallest");
  EXPECT_EQ(r.no1, 2);
  EXPECT_EQ(r.no2, 3);
  EXPECT_EQ(r.delta, -2000.0f);
}

TEST(fast_scan_methods, take_the_reference_scans_pair_and_delta_over_large_grains) {
  // Random states over grains whose sums pass 2^53 beside the penalties
  // (and, spread 3, stay below it), every sum below 2^24 grains: single
  // precision exact, double not.
  struct grain_case {
    float grain;
    uint32_t spread, noisy;
  };
  const grain_case cases[] = {{0x1p40f, 60000, 0}, {0x1p40f, 60000, 1}, {0x1p40f, 3, 2},
                              {0x1p50f, 64, 0},    {0x1p50f, 64, 1},    {0x1p59f, 7, 0},
                              {0x1p59f, 7, 1}};
  for (const grain_case& k : cases)
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      loaded_instance s = cancelling_instance(24, k.grain, k.spread, k.noisy, seed);
      std::mt19937 g(seed);
      vec v = s.current;
      for (int32_t state = 0; state < 25; ++state) {
        std::shuffle(v.begin() + 1, v.end() - 1, g);
        // Every other state: its own legs cancelling, fo a penalty alone.
        if (state % 2 == 1) cancel_along(v, &s);
        const float fo = objective(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data());
        expect_one_scan(s, v, fo,
                        std::to_string(std::log2(k.grain)) + "/" + std::to_string(k.spread) + "/" +
                            std::to_string(k.noisy) + " seed " + std::to_string(seed) + " state " +
                            std::to_string(state));
      }
    }
}

}  // namespace
