// The diversified tabu search: its first round is the tabu search itself,
// it keeps the best of all rounds, its restart budget counts every round,
// the log of the run stays one log of new bests in time order, and a seed
// gives the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/clock.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "solve/choices/diversified_search.h"
#include "support/test_support.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

struct searched {
  loaded_instance s;
  std::string log;
};

// A search of the reference instance with a time limit never reached, so
// that the restart budget alone ends it.
searched search(int64_t restarts, bool diversified, const std::string& name) {
  searched r{load_reference_instance(), {}};
  loaded_instance& s = r.s;
  const std::string dir = scratch_dir(name);
  s.ctx.given.folder = dir;
  s.ctx.given.console = nullptr;
  s.ctx.set.max_restarts = restarts;
  if (diversified)
    diversified_tabu_search(1e6f, 2000, 40, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000,
                            s.capacity, s.demand.data(), &s.fomin, s.best.data(), read_clock(), 5,
                            10, 1, 3, s.ctx);
  else
    tabu_search(1e6f, 2000, 40, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000, s.capacity,
                s.demand.data(), &s.fomin, s.best.data(), read_clock(), 5, 10, &s.ctx);
  r.log = read_file(dir + "/fo_BT.out");
  return r;
}

TEST(diversified_search, its_first_round_is_the_tabu_search_and_later_rounds_only_improve) {
  const searched plain = search(1, false, "diversified-plain");
  const searched one = search(1, true, "diversified-one");
  EXPECT_EQ(one.s.fomin, plain.s.fomin);
  EXPECT_EQ(one.s.best, plain.s.best);
  EXPECT_EQ(without_seconds(one.log), without_seconds(plain.log));

  searched many = search(12, true, "diversified-many");
  EXPECT_EQ(many.s.ctx.report.restarts_done, 12);  // the budget counts the restarts of every round
  EXPECT_LE(many.s.fomin, plain.s.fomin);
  EXPECT_EQ(many.s.current, many.s.best);
  EXPECT_EQ(many.s.fo, many.s.fomin);
  EXPECT_TRUE(is_valid_route_vector(many.s.m, many.s.best.data(), many.s.n, many.s.k));
  EXPECT_EQ(objective(many.s.m, many.s.dist(), many.s.capacity, 1000, many.s.best.data(),
                      many.s.demand.data()),
            many.s.fomin);

  // One log for the run: the start once, then falling objectives at rising
  // iterations of the whole run.
  const std::vector<std::string> log = split_lines(many.log);
  ASSERT_GT(log.size(), split_lines(plain.log).size());
  double last_value = 1e30;
  long last_iter = -1;
  for (const std::string& line : log) {
    double seconds = 0, value = 0;
    long iter = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %ld", &seconds, &value, &iter), 3) << line;
    EXPECT_LT(value, last_value) << line;
    EXPECT_GT(iter, last_iter) << line;
    last_value = value;
    last_iter = iter;
  }
  char best[32];
  std::snprintf(best, sizeof best, "%.2f", static_cast<double>(many.s.fomin));
  EXPECT_EQ(last_value, std::stod(best));  // the log keeps two decimals
  EXPECT_LE(last_iter, many.s.ctx.report.iterations_done);
}

TEST(diversified_search, a_seed_gives_the_same_run) {
  const searched a = search(6, true, "diversified-a");
  const searched b = search(6, true, "diversified-b");
  EXPECT_EQ(a.s.best, b.s.best);
  EXPECT_EQ(a.s.fomin, b.s.fomin);
  EXPECT_EQ(a.s.ctx.report.iterations_done, b.s.ctx.report.iterations_done);
  EXPECT_EQ(without_seconds(a.log), without_seconds(b.log));
}

TEST(diversified_search, a_perturbation_keeps_a_route_vector_and_needs_two_values) {
  loaded_instance s = load_reference_instance();
  std::vector<int32_t> v = s.best;
  perturb_route_vector(s.m, v.data(), 10, s.ctx);
  EXPECT_TRUE(is_valid_route_vector(s.m, v.data(), s.n, s.k));
  EXPECT_NE(v, s.best);
  std::vector<int32_t> sorted = v, before = s.best;
  std::sort(sorted.begin(), sorted.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(sorted, before);
  // One customer and one route: no two interior values to exchange, and
  // no draw that never ends.
  std::vector<int32_t> lone{0, 1, 0};
  perturb_route_vector(3, lone.data(), 5, s.ctx);
  EXPECT_EQ(lone, (std::vector<int32_t>{0, 1, 0}));
  std::vector<int32_t> same{0, 0, 0, 0};
  perturb_route_vector(4, same.data(), 5, s.ctx);
  EXPECT_EQ(same, (std::vector<int32_t>{0, 0, 0, 0}));
}

// Two customers on one route: the only move swaps them, between the route
// 0-1-2-0 of length 3 and 0-2-1-0 of length 15.  The first round goes back
// and forth from 3 and makes no new best; its perturbation then starts the
// second from 15.  Every printed delta is the change of the vector it was
// made on, the perturbed one included.
TEST(diversified_search, prints_the_deltas_from_the_perturbed_vector) {
  loaded_instance s = make_instance({{0, 1, 5}, {5, 0, 1}, {1, 5, 0}}, {0, 1, 1}, 10, {0, 1, 2, 0});
  ASSERT_EQ(s.fo, 3.0f);
  s.ctx.given.folder = scratch_dir("diversified-deltas");
  s.ctx.set.max_restarts = 2;
  captured_console console(s.ctx);
  diversified_tabu_search(1e6f, 10, 40, s.m, s.current.data(), &s.fo, s.dist(), s.n, 1000,
                          s.capacity, s.demand.data(), &s.fomin, s.best.data(), read_clock(), 5, 10,
                          1, 1, s.ctx);
  std::vector<std::string> deltas;
  for (const std::string& line : split_lines(console.text()))
    if (line.rfind("melhor delta = ", 0) == 0) deltas.push_back(line.substr(15));
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"12.000000", "-12.000000"});
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"-12.000000", "12.000000"});
  EXPECT_EQ(deltas, expected);
  EXPECT_EQ(s.fomin, 3.0f);
}

}  // namespace
