// The evaluation on hand-made instances whose sums can be checked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "model/objective.h"
#include "model/route_vector.h"

using namespace cvrp;

namespace {

using vec = std::vector<int32_t>;

// A small asymmetric instance of 4 customers: dist[a][b] = 10a + b, except
// the legs given in `extra`.
struct small_instance {
  std::vector<std::vector<float>> rows;
  std::vector<float*> table;
  vec demand = {0, 100, 70, 90, 60};
  explicit small_instance(int nodes = 5) : rows(nodes, std::vector<float>(nodes)) {
    for (int a = 0; a < nodes; ++a)
      for (int b = 0; b < nodes; ++b) rows[a][b] = static_cast<float>(10 * a + b);
    for (auto& row : rows) table.push_back(row.data());
  }
  float** dist() { return table.data(); }
};

TEST(total_distance, sums_every_leg_in_vector_order) {
  small_instance s;
  const vec v = {0, 3, 1, 0, 2, 4, 0};
  // 03 + 31 + 10 + 02 + 24 + 40 = 3 + 31 + 10 + 2 + 24 + 40 = 110
  EXPECT_EQ(total_distance(7, s.dist(), v.data()), 110.0f);
  // Walked the other way a route has other legs: 04 + 42 + 20 + 01 + 13 + 30.
  const vec reversed = {0, 4, 2, 0, 1, 3, 0};
  EXPECT_EQ(total_distance(7, s.dist(), reversed.data()), 4.0f + 42 + 20 + 1 + 13 + 30);
}

TEST(total_distance, rounds_after_every_addition) {
  // Above 2^24 a float's spacing is 2: 16777216 + 1 rounds back to 16777216
  // (ties to even) at every step, where a double sum would reach 16777218.
  small_instance s;
  s.rows[0][1] = 16777216.0f;
  s.rows[1][2] = 1.0f;
  s.rows[2][0] = 1.0f;
  const vec v = {0, 1, 2, 0};
  EXPECT_EQ(total_distance(4, s.dist(), v.data()), 16777216.0f);
}

TEST(capacity_excess, adds_each_route_load_above_capacity) {
  const vec demand = {0, 100, 70, 90, 60};
  const struct {
    vec v;
    int32_t excess;
  } cases[] = {
      {{0, 1, 3, 0, 2, 4, 0}, 30},     // 190 and 130: only the first is over
      {{0, 1, 2, 0, 0, 3, 4, 0}, 10},  // 170 and 150 do not offset each other
      {{0, 1, 4, 0, 2, 3, 0}, 0},      // 160 exactly adds nothing
      {{0, 0, 1, 2, 3, 4, 0}, 160},    // one truck with 320
  };
  for (const auto& c : cases)
    EXPECT_EQ(capacity_excess(static_cast<int32_t>(c.v.size()), 160, c.v.data(), demand.data()),
              c.excess);
}

TEST(objective, weights_the_excess_and_adds_the_distance) {
  small_instance s;
  const vec v = {0, 1, 3, 0, 2, 4, 0};
  // excess 30 x 1000 + (01 + 13 + 30 + 02 + 24 + 40 = 110) = 30110
  EXPECT_EQ(objective(7, s.dist(), 160, 1000, v.data(), s.demand.data()), 30110.0f);
}

TEST(move_delta, rounds_only_the_difference) {
  // Candidate: penalty 16777216 (excess 16777216 x weight 1) + distance 1.5;
  // fo = 16777216.  Rounding the candidate first would give 16777216 + 2
  // (spacing 2 above 2^24, 16777217.5 rounds to 16777218) and a delta of 2;
  // rounding only the difference gives 1.5.
  small_instance s;
  for (auto& row : s.rows)
    for (float& d : row) d = 0.0f;
  s.rows[0][1] = 1.5f;
  const vec demand = {0, 16777216 + 160, 0, 0, 0};
  const vec v = {0, 1, 0};
  const float delta = move_delta(3, s.dist(), 160, 1, v.data(), demand.data(), 16777216.0f);
  EXPECT_EQ(delta, 1.5f);
  EXPECT_EQ(objective(3, s.dist(), 160, 1, v.data(), demand.data()), 16777218.0f);
}

}  // namespace
