// The fast evaluation held to the full one bit for bit: every candidate
// delta, by the annealing's path (one swap) and by the tabu scan's (whole
// rows), on many states of the shipped instance and of small odd ones; and
// the evaluation kept up to date along a walk of kept swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/fast_evaluation.h"
#include "model/objective.h"
#include "model/swap_row.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using vec = std::vector<int32_t>;

// Asymmetric distances of wide magnitudes: exact zeros, -0, 2^24 (where a
// float's spacing is 2) and small fractions, so that the order of the
// additions shows in the last bits.
std::vector<std::vector<float>> awkward_distances(int32_t nodes, uint32_t seed) {
  std::mt19937 g(seed);
  const float values[] = {0.0f, -0.0f, 16777216.0f, 1.0f, 0.1f, 3.3f, 1e-3f, 977.25f, 12.5f};
  std::vector<std::vector<float>> rows(nodes, std::vector<float>(nodes));
  for (auto& row : rows)
    for (float& x : row) x = values[g() % 9] * static_cast<float>(1 + g() % 3);
  return rows;
}

struct odd_case {
  const char* name;
  loaded_instance s;
};

std::vector<odd_case> cases() {
  std::vector<odd_case> c;
  c.push_back({"shipped instance", load_reference_instance()});
  // K = 1: one route and no interior zero.
  c.push_back({"one route", make_instance(awkward_distances(7, 1), {0, 5, 9, 2, 7, 1, 4}, 160,
                                          {0, 3, 1, 6, 2, 5, 4, 0})});
  // Empty routes, and zeros next to the ends.
  c.push_back({"empty routes", make_instance(awkward_distances(6, 2), {0, 50, 60, 70, 80, 90}, 160,
                                             {0, 0, 2, 0, 0, 1, 3, 4, 5, 0})});
  // Routes far over capacity, loads exactly at it, and a customer of demand 0.
  c.push_back({"overloaded", make_instance(awkward_distances(8, 3), {0, 30, 40, 20, 50, 0, 35, 25},
                                           50, {0, 1, 2, 4, 0, 3, 5, 0, 6, 7, 0})});
  // Whole distances: no partial sum rounds, and the evaluation takes the
  // exact shortcut (a total plus its change, running sums shifted).
  std::vector<std::vector<float>> whole = awkward_distances(9, 4);
  for (auto& row : whole)
    for (float& x : row) x = std::nearbyint(std::fmod(x, 1000.0f)) + 3.0f;
  c.push_back({"whole distances", make_instance(whole, {0, 30, 40, 20, 50, 10, 35, 25, 5}, 70,
                                                {0, 1, 2, 0, 4, 3, 0, 5, 6, 7, 8, 0})});
  return c;
}

// A random arrangement of the same interior: the ends stay zeros.
vec shuffled(const vec& v, std::mt19937& g) {
  vec r = v;
  std::shuffle(r.begin() + 1, r.end() - 1, g);
  return r;
}

float reference_delta(loaded_instance& s, vec v, int32_t i, int32_t j) {
  std::swap(v[i], v[j]);
  return move_delta(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data(), s.fo);
}

// Counts the pairs whose delta differs from the reference in any bit, and
// describes the first.
struct mismatches {
  int32_t count = 0;
  std::string first;
  void check(const char* path, int32_t i, int32_t j, float fast, float reference) {
    if (std::bit_cast<uint32_t>(fast) == std::bit_cast<uint32_t>(reference)) return;
    if (count++ == 0)
      first = std::string(path) + " (" + std::to_string(i) + ", " + std::to_string(j) +
              "): " + std::to_string(fast) + " against " + std::to_string(reference);
  }
};

TEST(fast_evaluation, every_candidate_delta_is_the_full_evaluations_to_the_bit) {
  for (odd_case& c : cases()) {
    SCOPED_TRACE(c.name);
    loaded_instance& s = c.s;
    distance_copy d;
    copy_distances(s.dist(), s.n + 1, &d);
    vector_evaluation e;
    swap_row row;
    start_evaluation(s.m, s.current.data(), d, s.demand.data(), s.capacity, &e);
    start_swap_row(s.m, &row);
    std::mt19937 g(42);
    mismatches bad;
    int32_t pairs = 0;
    for (int32_t state = 0; state < 40; ++state) {
      const vec v = state == 0 ? s.current : shuffled(s.current, g);
      // fo near the objective, as a search holds it, and far from it.
      s.fo = objective(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data()) +
             (state % 3 == 0 ? 0.0f : static_cast<float>(g() % 2000) - 1000.0f);
      evaluate_vector(v.data(), d, s.demand.data(), &e);
      start_rows(v.data(), d, e, &row);
      row.baseline = state % 2 == 1;  // the four-lane kernels too, wherever AVX2 is there
      for (int32_t i = 1; i <= s.m - 3; ++i) {
        const float* row_deltas = swap_row_deltas(e, i, 1000, s.fo, &row);
        for (int32_t j = i + 1; j <= s.m - 2; ++j) {
          if (v[i] == v[j]) continue;
          ++pairs;
          const float reference = reference_delta(s, v, i, j);
          const delta_bounds b = begin_swap(v.data(), d, 1000, j, i, s.fo, &e);
          const float fast = swap_delta(s.fo, &e);
          bad.check("one swap", i, j, fast, reference);
          bad.check("row", i, j, row_deltas[j], reference);
          // The bounds hold the delta, its rounding to single precision aside.
          EXPECT_LE(b.low - std::fabs(b.low) * 0x1p-23, static_cast<double>(reference));
          EXPECT_GE(b.high + std::fabs(b.high) * 0x1p-23, static_cast<double>(reference));
        }
      }
    }
    EXPECT_GT(pairs, 0);
    EXPECT_EQ(bad.count, 0) << bad.first;
  }
}

// The evaluation after each kept swap equals a fresh one of the same vector.
void expect_same_evaluation(const vector_evaluation& kept, const vector_evaluation& fresh,
                            const vec& v) {
  const int32_t m = fresh.m;
  for (int32_t l = 0; l < m; ++l) {
    ASSERT_EQ(std::bit_cast<uint32_t>(kept.prefix[l]), std::bit_cast<uint32_t>(fresh.prefix[l]))
        << l;
    ASSERT_EQ(std::bit_cast<uint32_t>(kept.leg[l]), std::bit_cast<uint32_t>(fresh.leg[l])) << l;
  }
  double size = 0.0;
  for (int32_t l = 1; l < m; ++l) size += std::fabs(static_cast<double>(fresh.leg[l]));
  ASSERT_GE(kept.leg_size, size);
  const route_loads& a = kept.routes;
  const route_loads& b = fresh.routes;
  ASSERT_EQ(a.excess, b.excess);
  for (int32_t p = 0; p < m; ++p) {
    ASSERT_EQ(a.marker[p], b.marker[p]) << p;
    ASSERT_EQ(a.route[p], b.route[p]) << p;
    ASSERT_EQ(a.dem[p], b.dem[p]) << p;
    ASSERT_EQ(a.cum[p], b.cum[p]) << p;
  }
  for (int32_t r = 0; r <= b.route[m - 1]; ++r) {
    ASSERT_EQ(a.load[r], b.load[r]) << "route " << r;
    ASSERT_EQ(a.over[r], b.over[r]) << "route " << r;
    ASSERT_EQ(a.opened_at[r], b.opened_at[r]) << "route " << r;
  }
  ASSERT_EQ(a.route[m - 1], static_cast<int32_t>(std::count(v.begin(), v.end(), 0)) - 1);
}

TEST(fast_evaluation, stays_exact_along_a_walk_of_kept_swaps) {
  for (odd_case& c : cases()) {
    SCOPED_TRACE(c.name);
    loaded_instance& s = c.s;
    distance_copy d;
    copy_distances(s.dist(), s.n + 1, &d);
    vec v = s.current;
    vector_evaluation kept, fresh;
    start_evaluation(s.m, v.data(), d, s.demand.data(), s.capacity, &kept);
    start_evaluation(s.m, v.data(), d, s.demand.data(), s.capacity, &fresh);
    EXPECT_EQ(kept.exact_sums, std::string(c.name) == "whole distances");
    std::mt19937 g(7);
    mismatches bad;
    for (int32_t step = 0; step < 3000; ++step) {
      const auto p1 = static_cast<int32_t>(1 + g() % static_cast<uint32_t>(s.m - 2));
      const auto p2 = static_cast<int32_t>(1 + g() % static_cast<uint32_t>(s.m - 2));
      if (v[p1] == v[p2]) continue;
      const float reference = reference_delta(s, v, std::min(p1, p2), std::max(p1, p2));
      begin_swap(v.data(), d, 1000, p1, p2, s.fo, &kept);
      bad.check("walk", p1, p2, swap_delta(s.fo, &kept), reference);
      keep_swap(v.data(), s.demand.data(), &kept);
      evaluate_vector(v.data(), d, s.demand.data(), &fresh);
      expect_same_evaluation(kept, fresh, v);
      if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(is_valid_route_vector(s.m, v.data(), s.n, s.k));
    EXPECT_EQ(bad.count, 0) << bad.first;
  }
}

}  // namespace
