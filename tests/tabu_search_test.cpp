// The tabu search as a whole: a passed time limit ends it at its first
// restart, the state it leaves, its log, and its repeatability.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/clock.h"
#include "data/output_files.h"
#include "model/route_vector.h"
#include "support/test_support.h"
#include "tabu/tabu_search.h"

namespace {

struct searched {
  loaded_instance s;
  std::string console, log;
};

// The tabu search with the built-in parameters and a time limit of 0.
searched search(loaded_instance s, const std::string& name) {
  searched r{std::move(s), {}, {}};
  const std::string dir = scratch_dir(name);
  r.s.ctx.folder = dir;
  {
    captured_console console(r.s.ctx);
    tabu_search(0.0f, 2000, 40, r.s.m, r.s.current.data(), &r.s.fo, r.s.dist(), r.s.n, 1000,
                r.s.capacity, r.s.demand.data(), &r.s.fomin, r.s.best.data(), read_clock(), 5, 10,
                &r.s.ctx);
    r.console = console.text();
  }
  r.log = read_file(dir + "/fo_BT.out");
  return r;
}

TEST(tabu_search, a_passed_time_limit_ends_it_at_its_first_restart) {
  const searched r = search(load_reference_instance(), "tabu-once");
  EXPECT_EQ(r.s.ctx.restarts_done, 1);
  EXPECT_EQ(r.s.ctx.iterations_done, 5162);  // the reference run's tabu search alone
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

TEST(tabu_search, ends_cleanly_when_no_move_is_admissible) {
  // One customer and one route: positions 1 and 2 hold the customer and no
  // other value... K = 1 gives m = 3 and no pair to scan at all.
  std::vector<std::vector<float>> rows(2, std::vector<float>(2, 1.0f));
  const searched r = search(make_instance(rows, {0, 5}, 160, {0, 1, 0}), "tabu-no-move");
  EXPECT_EQ(r.s.current, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(r.s.fo, r.s.fomin);
  EXPECT_EQ(r.console.rfind("Tempo de execucao da busca tabu = ", 0), 0u);
  EXPECT_EQ(r.s.ctx.iterations_done, 0);
}

}  // namespace
