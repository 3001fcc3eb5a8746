// The tenure rules: growth on a plateau of zero-change moves, and the
// random tenure of a restart.
#include <gtest/gtest.h>

#include <set>

#include "model/random_draws.h"
#include "tabu/tabu_tenure.h"

using namespace cvrp;

namespace {

TEST(tenure_after_move, grows_from_the_fifth_zero_move_of_a_run_until_a_non_zero_one) {
  // Deltas of consecutive chosen moves and the tenure after each, built in
  // stall_limit 5 and tenure_step 10, starting from 40.  -0.0 counts as 0.
  const struct {
    float delta;
    int32_t tenure;
  } moves[] = {{0.0f, 40}, {-0.0f, 40}, {0.0f, 40}, {0.0f, 40}, {0.0f, 50},  // 5th: +10
               {0.0f, 60}, {0.0f, 70},  // and every further one
               {1.5f, 70},              // ends the run, keeps 70
               {0.0f, 70}, {0.0f, 70},  {0.0f, 70}, {0.0f, 70}, {0.0f, 80},  // a new run of five
               {-2.0f, 80}};
  int32_t tenure = 40;
  int32_t zero_streak = 0;
  for (const auto& move : moves) {
    tenure = tenure_after_move(move.delta, tenure, &zero_streak, 5, 10);
    EXPECT_EQ(tenure, move.tenure) << move.delta;
  }
  EXPECT_EQ(zero_streak, 0);
}

TEST(restart_tenure, draws_from_10_to_44_for_50_customers) {
  run_context ctx;
  const int32_t span = restart_span_of(50);
  EXPECT_EQ(span, 35);  // 50 x 0.7 in double is exactly 35
  seed_generator(6000, ctx);
  std::set<int32_t> seen;
  for (int i = 0; i < 20000; ++i) seen.insert(restart_tenure(span, 50, ctx));
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 44);
  EXPECT_EQ(seen.size(), 35u);
}

TEST(restart_tenure, takes_one_long_draw) {
  run_context ctx;
  seed_generator(6000, ctx);
  const int32_t expected = long_draw(ctx) % 35 + 10;
  seed_generator(6000, ctx);
  EXPECT_EQ(restart_tenure(35, 50, ctx), expected);
}

}  // namespace
