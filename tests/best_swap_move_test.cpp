// The neighbourhood scan of the tabu search: scan order and ties, pairs of
// depot markers, the tabu test with its aspiration, and nothing admissible.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/objective.h"
#include "model/route_vector.h"
#include "support/test_support.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using vec = std::vector<int32_t>;

struct tabu_pairs {
  tabu_entry* head = nullptr;
  tabu_entry* tail = nullptr;
  ~tabu_pairs() {
    while (head != nullptr) tabu_unlink(head, &head, &tail);
  }
  void add(int32_t no1, int32_t no2) {
    tabu_append(new tabu_entry{no1, no2, nullptr, nullptr}, &head, &tail);
  }
};

struct scan {
  int32_t no1 = -7, no2 = -7;  // -7: not written
  float delta = 0.0f;
};

scan run_scan(loaded_instance& s, const tabu_pairs& list, float fomin) {
  scan r;
  const vec before = s.current;
  best_swap_move(&r.no1, &r.no2, &r.delta, s.m, s.current.data(), s.fo, s.dist(), 1000, s.capacity,
                 s.demand.data(), fomin, &list.head);
  EXPECT_EQ(s.current, before);  // every trial swap undone
  return r;
}

// A small asymmetric instance whose deltas are whole numbers.
loaded_instance small_instance() {
  std::vector<std::vector<float>> rows(6, std::vector<float>(6));
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) rows[a][b] = static_cast<float>((7 * a + 3 * b) % 11);
  return make_instance(rows, {0, 40, 50, 60, 70, 30}, 100, {0, 3, 1, 0, 5, 2, 4, 0});
}

struct candidate {
  int32_t i, j;
  float delta;
};

// Every pair of different values with its delta, in scan order.
std::vector<candidate> all_candidates(loaded_instance& s) {
  std::vector<candidate> all;
  for (int32_t i = 1; i <= s.m - 3; ++i)
    for (int32_t j = i + 1; j <= s.m - 2; ++j) {
      if (s.current[i] == s.current[j]) continue;
      vec v = s.current;
      swap_positions(i, j, v.data());
      all.push_back(
          {i, j, move_delta(s.m, s.dist(), s.capacity, 1000, v.data(), s.demand.data(), s.fo)});
    }
  return all;
}

TEST(best_swap_move, takes_the_first_pair_in_scan_order_on_ties_and_skips_depot_pairs) {
  // All distances 1 and no excess: every swap has delta 0.  Positions 1 and
  // 2 both hold depot markers, so the first pair that counts is (1, 3).
  std::vector<std::vector<float>> ones(4, std::vector<float>(4, 1.0f));
  loaded_instance s = make_instance(ones, {0, 1, 1, 1}, 160, {0, 0, 0, 1, 2, 3, 0});
  const tabu_pairs empty;
  const scan r = run_scan(s, empty, s.fomin);
  EXPECT_EQ(r.no1, 1);
  EXPECT_EQ(r.no2, 3);
  EXPECT_EQ(r.delta, 0.0f);
}

TEST(best_swap_move, takes_the_smallest_delta_of_an_empty_list) {
  loaded_instance s = small_instance();
  const auto all = all_candidates(s);
  const auto best =
      *std::min_element(all.begin(), all.end(),
                        [](const candidate& a, const candidate& b) { return a.delta < b.delta; });
  const tabu_pairs empty;
  const scan r = run_scan(s, empty, s.fomin);
  EXPECT_EQ(r.no1, best.i);
  EXPECT_EQ(r.no2, best.j);
  EXPECT_EQ(r.delta, best.delta);
  EXPECT_LT(r.delta, 0.0f);  // this start can be improved
}

TEST(best_swap_move, a_tabu_pair_in_either_order_aspirates_only_strictly_below_fomin) {
  loaded_instance s = small_instance();
  auto all = all_candidates(s);
  std::stable_sort(all.begin(), all.end(),
                   [](const candidate& a, const candidate& b) { return a.delta < b.delta; });
  // Sorted stably, so ties stay in scan order: refused the first pair, the
  // scan takes the second.
  const candidate best = all[0], second = all[1];
  // fo + delta of the best pair, exact: whole numbers.
  const float reached = s.fo + best.delta;

  for (const bool reversed : {false, true}) {
    tabu_pairs list;
    if (reversed)
      list.add(best.j, best.i);
    else
      list.add(best.i, best.j);

    const scan refused = run_scan(s, list, reached);  // equality is not below
    EXPECT_EQ(refused.no1, second.i);
    EXPECT_EQ(refused.no2, second.j);
    EXPECT_EQ(refused.delta, second.delta);

    const scan aspired = run_scan(s, list, reached + 1.0f);
    EXPECT_EQ(aspired.no1, best.i);
    EXPECT_EQ(aspired.no2, best.j);
  }
}

TEST(best_swap_move, nothing_admissible_leaves_the_positions_alone) {
  loaded_instance s = small_instance();
  tabu_pairs list;
  for (const candidate& c : all_candidates(s)) list.add(c.i, c.j);
  const scan r = run_scan(s, list, -1e30f);  // nothing aspirates
  EXPECT_EQ(r.delta, no_admissible_move);
  EXPECT_EQ(r.no1, -7);
  EXPECT_EQ(r.no2, -7);
}

}  // namespace
