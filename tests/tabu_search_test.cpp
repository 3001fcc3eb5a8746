// The tabu search as a whole: a passed time limit ends it at its first
// restart, the state it leaves, its log, its repeatability, and the moves
// it takes on a tiny instance, traced by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/output_files.h"
#include "model/route_vector.h"
#include "support/test_support.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// The built-in parameters, and the evaluation the search uses.
struct tabu_parameters {
  int32_t no_improvement_limit = 2000;
  int32_t initial_tenure = 40;
  int32_t stall_limit = 5;
  int32_t tenure_step = 10;
  bool reference_evaluation = false;
};

struct searched {
  loaded_instance s;
  std::string console, log;
};

// The tabu search with a time limit of 0: it ends at its first restart.
searched search(loaded_instance s, const std::string& name, const tabu_parameters& p = {}) {
  searched r{std::move(s), {}, {}};
  r.s.ctx.set.reference_evaluation = p.reference_evaluation;
  const std::string dir = scratch_dir(name);
  r.s.ctx.given.folder = dir;
  {
    captured_console console(r.s.ctx);
    tabu_search(0.0f, p.no_improvement_limit, p.initial_tenure, r.s.m, r.s.current.data(), &r.s.fo,
                r.s.dist(), r.s.n, 1000, r.s.capacity, r.s.demand.data(), &r.s.fomin,
                r.s.best.data(), read_clock(), p.stall_limit, p.tenure_step, &r.s.ctx);
    r.console = console.text();
  }
  r.log = read_file(dir + "/fo_BT.out");
  return r;
}

// One iteration as its console lines show it: the move taken and fo after it.
struct taken_move {
  int32_t no1, no2;
  float delta, fo;
  bool operator==(const taken_move&) const = default;
};

std::ostream& operator<<(std::ostream& out, const taken_move& t) {
  return out << "(" << t.no1 << ", " << t.no2 << ") delta " << t.delta << " fo " << t.fo;
}

std::vector<taken_move> taken_moves(const std::string& console) {
  std::vector<taken_move> moves;
  for (const std::string& line : split_lines(console)) {
    float x;
    int32_t a, b;
    if (std::sscanf(line.c_str(), "melhor delta = %f", &x) == 1) {
      moves.push_back({0, 0, x, 0.0f});
    } else if (std::sscanf(line.c_str(), "no1 = %d no2 = %d", &a, &b) == 2 && !moves.empty()) {
      moves.back().no1 = a;
      moves.back().no2 = b;
    } else if (std::sscanf(line.c_str(), "fo = %f", &x) == 1 && !moves.empty()) {
      moves.back().fo = x;
    }
  }
  return moves;
}

TEST(tabu_search, a_passed_time_limit_ends_it_at_its_first_restart) {
  const searched r = search(load_reference_instance(), "tabu-once");
  EXPECT_EQ(r.s.ctx.report.restarts_done, 1);
  EXPECT_EQ(r.s.ctx.report.iterations_done, 5162);  // the reference run's tabu search alone
  EXPECT_EQ(r.s.fomin, 534.818237f);
  // On return the search stands on its best solution.
  EXPECT_EQ(r.s.current, r.s.best);
  EXPECT_EQ(r.s.fo, r.s.fomin);
  EXPECT_TRUE(is_valid_route_vector(r.s.m, r.s.best.data(), r.s.n, r.s.k));

  // The restarting iteration reports 2000 iterations without improvement.
  const auto lines = split_lines(r.console);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].find("iteracoes")),
            "iteracoes sem melhora =  2000");
  EXPECT_EQ(lines.back().rfind("Tempo de execucao da busca tabu = ", 0), 0u);

  // The log: iteration 0 first, then one line per new best, rising
  // iterations and falling objectives.
  const auto log = split_lines(r.log);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].substr(log[0].find('\t')), "\t  203663.70\t      0");
  long last_iter = 0;
  double last_value = 1e30;
  for (const std::string& line : log) {
    double seconds, value;
    long iter;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t  %lf\t  %ld", &seconds, &value, &iter), 3);
    if (iter > 0) {
      EXPECT_GT(iter, last_iter);
      EXPECT_LE(value, last_value);
    }
    last_iter = iter;
    last_value = value;
  }
}

TEST(tabu_search, the_same_seed_gives_the_same_search) {
  const searched a = search(load_reference_instance(), "tabu-a");
  const searched b = search(load_reference_instance(), "tabu-b");
  EXPECT_EQ(std::memcmp(&a.s.fomin, &b.s.fomin, sizeof(float)), 0);
  EXPECT_EQ(a.s.best, b.s.best);
  EXPECT_EQ(without_seconds(a.log), without_seconds(b.log));
}

TEST(tabu_search, ends_cleanly_when_there_is_no_pair_at_all) {
  // One customer and one route: K = 1 gives m = 3, whose only interior
  // position is 1, so the scan has no pair to look at.
  std::vector<std::vector<float>> rows(2, std::vector<float>(2, 1.0f));
  const searched r = search(make_instance(rows, {0, 5}, 160, {0, 1, 0}), "tabu-no-pair");
  EXPECT_EQ(r.s.current, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(r.s.fo, r.s.fomin);
  EXPECT_EQ(r.console.rfind("Tempo de execucao da busca tabu = ", 0), 0u);
  EXPECT_EQ(r.s.ctx.report.iterations_done, 0);
}

// Each case runs on both evaluations: they must take the same moves.
class tabu_trace : public ::testing::TestWithParam<bool> {
 protected:
  // Tests run in parallel, each in a scratch folder of its own.
  static std::string evaluation_name() { return GetParam() ? "-reference" : "-fast"; }
};

TEST_P(tabu_trace, ends_cleanly_when_no_move_is_admissible) {
  // Two customers, m = 4: the one pair (1, 2) exists, and after each
  // iteration the list's one entry holds it.  Tour 0 1 2 0 costs 3, tour
  // 0 2 1 0 costs 6.  Iteration 1 takes (1, 2) at +3, the only move.  In
  // iteration 2 the pair is tabu and 6 - 3 = 3 is not below fomin = 3:
  // nothing is admissible, the list is already down to its newest entry,
  // so it is emptied and the scan repeated, which takes (1, 2) at -3 (fo 3
  // equals fomin: no new best).  Iteration 3 goes as iteration 2, and after
  // 3 iterations without a new best the search restarts and ends.
  const std::vector<std::vector<float>> rows = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  tabu_parameters p;
  p.no_improvement_limit = 3;
  p.reference_evaluation = GetParam();
  const searched r = search(make_instance(rows, {0, 1, 1}, 160, {0, 1, 2, 0}),
                            "tabu-all-tabu" + evaluation_name(), p);
  const std::vector<taken_move> expected = {{1, 2, 3, 6}, {1, 2, -3, 3}, {1, 2, 3, 6}};
  EXPECT_EQ(taken_moves(r.console), expected);
  EXPECT_EQ(r.s.ctx.report.iterations_done, 3);
  EXPECT_EQ(r.s.ctx.report.restarts_done, 1);
  EXPECT_EQ(r.s.current, (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(r.s.best, r.s.current);
  EXPECT_EQ(r.s.fo, 3.0f);
  EXPECT_EQ(r.s.fomin, 3.0f);
}

TEST_P(tabu_trace, follows_the_tenure_and_the_cuts_of_the_list_on_a_plateau) {
  // Three customers, m = 5, one route: the three pairs (1, 2), (1, 3) and
  // (2, 3) swap the customers at positions 1 to 3, and each tour has its
  // own cost (all distances are whole numbers, so every sum is exact):
  //   1 2 3: 7   1 3 2: 8   2 1 3: 10   2 3 1: 8   3 1 2: 6   3 2 1: 7
  // With initial tenure 1, stall limit 1 and tenure step 2, every move of
  // delta 0 raises the tenure by 2, and a new best sets it back to 1.
  // The trace, worked out by hand from the table (the list oldest first):
  //  1. at 1 2 3 (fo 7): (1, 3) 0 to 3 2 1 is the best move. List [13];
  //     the zero move raises the tenure to 3.
  //  2. at 3 2 1: (1, 3) is tabu; (2, 3) -1 to 3 1 2 is a new best, fo 6.
  //     List [13 23]; the new best sets the tenure back to 1.
  //  3. at 3 1 2: (1, 3) and (2, 3) are tabu and do not aspire; (1, 2) +2
  //     to 1 3 2.  The list holds 3 entries, above the tenure 1, and loses
  //     its oldest: [23 12].  (Kept at tenure 3 it would hold all three
  //     pairs, and iteration 4 would take (2, 3) -1.)
  //  4. at 1 3 2 (fo 8): (1, 2) and (2, 3) are tabu and do not aspire ((1, 2)
  //     back to 6 only equals fomin); (1, 3) 0 to 2 3 1.  List [12 13]; the
  //     zero move raises the tenure to 3.
  //  5. at 2 3 1: (2, 3) +2 to 2 1 3, fo 10; the only admissible move.
  //     List [12 13 23], within the tenure.
  //  6. at 2 1 3: all three pairs are tabu and none aspires (the best, back
  //     to 6, only equals fomin).  The list is cut to its newest entry,
  //     [23], and the scan repeated: (1, 3) -4 to 3 1 2, fo 6, no new best.
  //     List [23 13].
  //  7. at 3 1 2: (1, 2) +2 to 1 3 2, the only admissible move, fo 8.
  //     (With the list emptied in 6 instead, (2, 3) +1 would be taken.)
  //     List [23 13 12].
  //  8. at 1 3 2: all tabu again; cut to [12], then (2, 3) -1 to 1 2 3,
  //     fo 7.  6 iterations without a new best: the search restarts and
  //     ends (limit 6; 6 x 0.8 is no whole number, so no cut at the 0.8
  //     mark).
  const std::vector<std::vector<float>> rows = {
      {0, 2, 4, 1}, {1, 0, 1, 1}, {2, 2, 0, 1}, {3, 2, 3, 0}};
  tabu_parameters p;
  p.no_improvement_limit = 6;
  p.initial_tenure = 1;
  p.stall_limit = 1;
  p.tenure_step = 2;
  p.reference_evaluation = GetParam();
  const searched r = search(make_instance(rows, {0, 1, 1, 1}, 160, {0, 1, 2, 3, 0}),
                            "tabu-plateau" + evaluation_name(), p);
  const std::vector<taken_move> expected = {{1, 3, 0, 7}, {2, 3, -1, 6}, {1, 2, 2, 8},
                                            {1, 3, 0, 8}, {2, 3, 2, 10}, {1, 3, -4, 6},
                                            {1, 2, 2, 8}, {2, 3, -1, 7}};
  EXPECT_EQ(taken_moves(r.console), expected);
  EXPECT_EQ(r.s.ctx.report.restarts_done, 1);
  EXPECT_EQ(r.s.current, (std::vector<int32_t>{0, 3, 1, 2, 0}));
  EXPECT_EQ(r.s.fomin, 6.0f);
  EXPECT_EQ(r.s.fo, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(evaluations, tabu_trace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "reference" : "fast"; });

}  // namespace
