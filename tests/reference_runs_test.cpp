// The whole chain held to the reference runs: the built-in settings on the
// 50-customer instance with a time budget of 0 seconds, so that each method
// stops at its first checkpoint and the figures do not depend on the speed of
// the machine.  Every figure here must come out to the bit.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

struct reference_case {
  int method;
  const char* stdout_md5;  // standard output without the "Tempo de execucao" lines
  const char* results_fomin;
  int sa_lines;                 // lines of fo_SA.out, 0 when the method does not anneal
  int bt_lines;                 // lines of fo_BT.out, 0 when it does not search
  const char* tabu_iterations;  // iterations up to the first restart; nullptr: no search
};

void PrintTo(const reference_case& c, std::ostream* out) { *out << "method " << c.method; }

// clang-format off
const reference_case cases[] = {
  {3, "ed590a3acfdf9921b30904004ed971f0", "543.318726", 151, 21, "3076"},
  {2, "9552a3e9052783357b15d4180f484a5c", "534.818237",   0,  0, "5162"},
  {1, "771127fad582d9d0476e76c1bd1f04b4", "601.571411", 151,  0, nullptr},
};
// clang-format on

class reference_run : public ::testing::TestWithParam<reference_case> {};

TEST_P(reference_run, reproduces_the_reference_to_the_bit) {
  const reference_case& c = GetParam();
  const std::string dir = scratch_dir("reference-" + std::to_string(c.method));
  copy_reference_instance(dir);
  const command_result r =
      run_in(dir, std::string(REFERENCE_RUN_EXE) + " " + std::to_string(c.method));
  ASSERT_EQ(r.status, 0);

  EXPECT_NE(r.output.find("Fo = 203663.703125\n"), std::string::npos);
  EXPECT_EQ(md5_of(without_time_lines(r.output)), c.stdout_md5);

  const std::string results = read_file(dir + "/resultados.dat");
  EXPECT_EQ(results.rfind(std::string("6\t  ") + c.results_fomin + "\t  ", 0), 0u) << results;
  EXPECT_EQ(split_lines(results).size(), 1u);

  if (c.sa_lines > 0) {
    const auto sa = split_lines(read_file(dir + "/fo_SA.out"));
    EXPECT_EQ(sa.size(), static_cast<size_t>(c.sa_lines));
    // The annealing's best was first reached at move 257023.
    EXPECT_EQ(sa.back().substr(sa.back().find('\t')), "\t  601.57\t  257023");
  } else {
    EXPECT_FALSE(file_exists(dir + "/fo_SA.out"));
  }
  if (c.method == 3) {
    EXPECT_EQ(split_lines(read_file(dir + "/fo_BT.out")).size(), static_cast<size_t>(c.bt_lines));
    EXPECT_EQ(md5_of(read_file(dir + "/solucao.dat")), "3c55b3d8384cf9e155ba0def3fe3c3ae");
  }
  if (c.tabu_iterations != nullptr) {
    // One "melhor delta" line per iteration; the last iteration restarts.
    size_t count = 0;
    for (size_t at = r.output.find("melhor delta = "); at != std::string::npos;
         at = r.output.find("melhor delta = ", at + 1))
      ++count;
    EXPECT_EQ(std::to_string(count), c.tabu_iterations);
    EXPECT_NE(r.output.find("iteracoes sem melhora =  2000\nTempo de execucao da busca tabu"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(methods, reference_run, ::testing::ValuesIn(cases), [](const auto& info) {
  return "method_" + std::to_string(info.param.method);
});

TEST(reference_run_logs, start_as_the_reference_shows) {
  const std::string dir = scratch_dir("reference-logs");
  copy_reference_instance(dir);
  ASSERT_EQ(run_in(dir, std::string(REFERENCE_RUN_EXE) + " 3").status, 0);

  const auto sa = split_lines(read_file(dir + "/fo_SA.out"));
  ASSERT_GE(sa.size(), 3u);
  EXPECT_EQ(sa[0], "0.00\t  203663.70\t      0");
  // The later lines carry the seconds of this machine: compare the rest.
  EXPECT_EQ(sa[1].substr(sa[1].find('\t')), "\t  203650.67\t      1");
  EXPECT_EQ(sa[2].substr(sa[2].find('\t')), "\t  181611.08\t      3");

  const auto bt = split_lines(read_file(dir + "/fo_BT.out"));
  ASSERT_GE(bt.size(), 3u);
  EXPECT_EQ(bt[0].substr(bt[0].find('\t')), "\t  601.57\t      0");
  EXPECT_EQ(bt[1].substr(bt[1].find('\t')), "\t  601.13\t     97");
  EXPECT_EQ(bt[2].substr(bt[2].find('\t')), "\t  597.00\t     98");
}

}  // namespace
