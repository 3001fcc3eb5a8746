// Simulated annealing: the cooling schedule, one whole cycle when the time
// limit has passed, and the acceptance rule's edges on tiny instances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "annealing/annealing.h"
#include "data/clock.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

TEST(levels_in_cycle, follow_the_built_in_schedule) {
  const struct {
    int32_t k, levels;
  } cases[] = {{1, 33},    {2, 31},    {3, 30},     {4, 29},     {5, 28},     {6, 28},
               {7, 27},    {8, 27},    {9, 27},     {10, 26},    {20, 24},    {100, 20},
               {1000, 13}, {10000, 7}, {100000, 1}, {100001, 0}, {1000000, 0}};
  for (const auto& c : cases) EXPECT_EQ(levels_in_cycle(10000.0f, 0.7f, c.k), c.levels) << c.k;
}

struct annealed {
  loaded_instance s;
  std::string console, log;
};

// Anneals `s` with the built-in parameters and a time limit of 0 seconds.
annealed anneal(loaded_instance s, const std::string& name) {
  annealed a{std::move(s), {}, {}};
  const std::string dir = scratch_dir(name);
  a.s.ctx.given.folder = dir;
  {
    captured_console console(a.s.ctx);
    simulated_annealing(0.0f, 10000.0f, 0.7f, 10000, a.s.m, a.s.current.data(), &a.s.fo, a.s.dist(),
                        a.s.n, 1000, a.s.capacity, a.s.demand.data(), &a.s.fomin, a.s.best.data(),
                        read_clock(), &a.s.ctx);
    a.console = console.text();
  }
  a.log = read_file(dir + "/fo_SA.out");
  return a;
}

TEST(simulated_annealing, a_passed_time_limit_runs_exactly_one_cycle) {
  const annealed a = anneal(load_reference_instance(), "anneal-once");
  EXPECT_EQ(a.s.ctx.report.cycles_done, 1);
  EXPECT_EQ(a.s.ctx.report.moves_done, 330000);

  const auto lines = split_lines(a.log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "0.00\t  203663.70\t      0");
  EXPECT_LE(std::stoi(lines.back().substr(lines.back().rfind('\t'))), 330000);
  // Every later line is a new best: the objective column falls strictly.
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto value = [&](size_t j) { return std::stod(lines[j].substr(lines[j].find('\t'))); };
    EXPECT_LE(value(i), value(i - 1)) << lines[i];
  }
  EXPECT_NE(a.console.find("Tempo de execucao do Simulated Annealing = "), std::string::npos);
}

TEST(simulated_annealing, keeps_the_invariant_and_fomin_matches_the_best_vector) {
  annealed a = anneal(load_reference_instance(), "anneal-invariant");
  loaded_instance& s = a.s;
  EXPECT_TRUE(is_valid_route_vector(s.m, s.current.data(), s.n, s.k));
  EXPECT_TRUE(is_valid_route_vector(s.m, s.best.data(), s.n, s.k));
  // fomin carries the rounding of the one delta and one update that made
  // it: within a few units in the last place of the recomputed objective.
  const float recomputed =
      objective(s.m, s.dist(), s.capacity, 1000, s.best.data(), s.demand.data());
  EXPECT_NEAR(s.fomin, recomputed, 4 * (std::nextafter(recomputed, 1e9f) - recomputed));
  EXPECT_EQ(s.fomin, 601.571411f);  // the reference run's annealing best
}

TEST(simulated_annealing, the_same_seed_gives_the_same_run) {
  const annealed a = anneal(load_reference_instance(), "anneal-a");
  const annealed b = anneal(load_reference_instance(), "anneal-b");
  EXPECT_EQ(a.s.best, b.s.best);
  EXPECT_EQ(std::memcmp(&a.s.fomin, &b.s.fomin, sizeof(float)), 0);
  EXPECT_EQ(without_seconds(a.log), without_seconds(b.log));
}

TEST(simulated_annealing, accepts_every_move_of_delta_zero_and_logs_no_best) {
  // All distances 0 and no excess: every delta is exactly 0, so every move
  // is accepted (exp(0) = 1 exceeds every u) and none is a new best.
  std::vector<std::vector<float>> zeros(5, std::vector<float>(5, 0.0f));
  const std::vector<int32_t> start = {0, 1, 2, 0, 3, 4, 0};
  annealed a = anneal(make_instance(zeros, {0, 1, 1, 1, 1}, 160, start), "anneal-zero");
  EXPECT_EQ(split_lines(a.log).size(), 1u);  // the start line only
  EXPECT_EQ(a.console.find("Fomin"), std::string::npos);
  EXPECT_NE(a.s.current, start);  // moves were kept
  EXPECT_EQ(a.s.best, start);     // but never copied as a best
  EXPECT_EQ(a.s.fo, 0.0f);
}

TEST(simulated_annealing, rejects_moves_whose_acceptance_underflows) {
  // Two customers in one route: walked 1 -> 2 the route costs 0, walked
  // 2 -> 1 it costs 3e9.  From the costly walk the first move improves; from
  // then on every move costs 3e9, exp(-3e9 / T) is 0 and each is undone.
  std::vector<std::vector<float>> rows(3, std::vector<float>(3, 0.0f));
  rows[0][2] = 1e9f;
  rows[2][1] = 1e9f;
  rows[1][0] = 1e9f;
  annealed a = anneal(make_instance(rows, {0, 1, 1}, 160, {0, 2, 1, 0}), "anneal-reject");
  EXPECT_EQ(a.s.current, (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(a.s.best, a.s.current);
  EXPECT_EQ(a.s.fo, 0.0f);
  EXPECT_EQ(a.s.fomin, 0.0f);
  EXPECT_EQ(split_lines(a.log).size(), 2u);  // the start line and the one best
}

}  // namespace
