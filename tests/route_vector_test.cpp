// The route vector: truck counts, the edits, the random draws and the
// random initial solution.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/random_draws.h"
#include "model/route_vector.h"

using namespace cvrp;

namespace {

using vec = std::vector<int32_t>;

TEST(count_used_trucks, counts_the_non_empty_routes) {
  const struct {
    vec v;
    int32_t used;
  } cases[] = {
      {{0, 3, 1, 0, 5, 2, 4, 0}, 2},
      {{0, 0, 3, 1, 5, 2, 4, 0}, 1},     // an empty first route
      {{0, 3, 1, 0, 0, 5, 2, 4, 0}, 2},  // an empty route in the middle, K = 3
      {{0, 3, 1, 5, 2, 4, 0, 0}, 1},     // an empty last route
      {{0, 0, 0}, 0},                    // no customer
  };
  for (const auto& c : cases)
    EXPECT_EQ(count_used_trucks(static_cast<int32_t>(c.v.size()), c.v.data()), c.used);
}

TEST(min_trucks, rounds_the_total_demand_over_the_capacity_up) {
  const struct {
    int32_t total, trucks;
  } cases[] = {{0, 0}, {1, 1}, {160, 1}, {161, 2}, {320, 2}, {321, 3}};
  for (const auto& c : cases) {
    // The total split over two customers; entry 0, the depot, is not summed.
    const vec demand = {999, c.total / 2, c.total - c.total / 2};
    EXPECT_EQ(min_trucks(demand.data(), 3, 160), c.trucks) << c.total;
  }
}

TEST(copy_interior, copies_the_interior_and_leaves_the_ends) {
  const vec source = {0, 4, 0, 2, 1, 3, 0};
  vec destination = {9, 0, 0, 0, 0, 0, 9};
  copy_interior(7, source.data(), destination.data());
  EXPECT_EQ(destination, (vec{9, 4, 0, 2, 1, 3, 9}));
}

TEST(random_draws, random_below_zero_and_equal_ends_draw_nothing) {
  run_context ctx;
  seed_generator(6000, ctx);
  const int32_t first = long_draw(ctx);
  seed_generator(6000, ctx);
  EXPECT_EQ(random_below(0, ctx), 0);
  EXPECT_EQ(random_between(2.5, 2.5, ctx), 2.5);
  EXPECT_EQ(long_draw(ctx), first);  // nothing was consumed

  seed_generator(6000, ctx);
  EXPECT_EQ(random_below(1, ctx), 0);  // consumes one draw
  EXPECT_NE(long_draw(ctx), first);
}

TEST(random_draws, follow_the_top_31_bits_of_mt19937) {
  run_context ctx;
  seed_generator(6000, ctx);
  std::mt19937 same(6000);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(long_draw(ctx), static_cast<int32_t>(same() >> 1));
  // random_between(0, 1) is r * 0.0001 for r = the next draw modulo 10000.
  const auto r = static_cast<int32_t>(same() >> 1) % 10000;
  EXPECT_EQ(random_between(0.0, 1.0, ctx), r * 0.0001 * 1.0 + 0.0);
}

TEST(random_draws, random_between_stays_below_its_upper_end) {
  run_context ctx;
  seed_generator(1, ctx);
  for (int i = 0; i < 100000; ++i) {
    const double u = random_between(0.0, 1.0, ctx);
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 0.9999 + 1e-12);  // 9999 * 0.0001 may carry one rounding
  }
}

TEST(build_initial_solution, places_every_customer_once_the_same_in_both_vectors) {
  run_context ctx;
  const struct { int32_t n, k; } cases[] = {{50, 5}, {5, 2}, {7, 1}, {3, 3}};
  for (const auto& c : cases) {
    const int32_t m = c.n + c.k + 1;
    vec current(m, 0), best(m, 0);
    seed_generator(6000, ctx);
    build_initial_solution(m, current.data(), c.n, best.data(), ctx);
    EXPECT_TRUE(is_valid_route_vector(m, current.data(), c.n, c.k));
    EXPECT_EQ(current, best);
    if (c.k == 1) {
      EXPECT_EQ(count_used_trucks(m, current.data()), 1);
    }

    vec again(m, 0), again_best(m, 0);
    seed_generator(6000, ctx);
    build_initial_solution(m, again.data(), c.n, again_best.data(), ctx);
    EXPECT_EQ(again, current);  // the same seed, the same placement
  }
}

TEST(is_valid_route_vector, rejects_what_breaks_the_invariant) {
  const vec good = {0, 3, 1, 0, 2, 0};
  EXPECT_TRUE(is_valid_route_vector(6, good.data(), 3, 2));
  const vec bad[] = {
      {1, 3, 0, 0, 2, 0},  // a customer at an end
      {0, 3, 3, 0, 2, 0},  // a customer twice, one missing
      {0, 3, 1, 0, 4, 0},  // a node outside 0..n
  };
  for (const vec& v : bad) EXPECT_FALSE(is_valid_route_vector(6, v.data(), 3, 2));
  EXPECT_FALSE(is_valid_route_vector(6, good.data(), 3, 3));  // K + 1 zeros
}

}  // namespace
