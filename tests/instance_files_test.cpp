// The instance readers on well-formed input: which entries each record sets.
// (Malformed input, which ends the process, is tested through the program.)
#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <string>
#include <vector>

#include "data/instance_files.h"
#include "data/storage.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

constexpr int32_t n = 20;
const run_context process;  // the built-in program's: failures end the process

struct matrix_holder {
  float** t = alloc_matrix(n + 1, n + 1, &process);
  matrix_holder() { zero_matrix(t, n + 1, n + 1); }
  ~matrix_holder() { free_matrix(t, n + 1); }
};

struct entry {
  int from, to;
  float value;
};

struct distances_case {
  const char* label;
  const char* text;
  std::vector<entry> set;  // every other entry must stay 0
};

// clang-format off
const distances_case distance_cases[] = {
  {"final_newline",    "0, 1, 2.5\n3, 17, 4.25\n",   {{0, 1, 2.5f}, {3, 17, 4.25f}}},
  {"no_final_newline", "0, 1, 2.5\n3, 17, 4.25",     {{0, 1, 2.5f}, {3, 17, 4.25f}}},
  {"over_three_lines", "3,\n17,\n4.25\n",            {{3, 17, 4.25f}}},
  {"no_blanks",        "3,17,4.25",                  {{3, 17, 4.25f}}},
  {"whole_number",     "2, 5, 25\n",                 {{2, 5, 25.0f}}},
  {"later_replaces",   "2, 5, 1\n2, 5, 7.5\n",       {{2, 5, 7.5f}}},
  {"asymmetric_pair",  "3, 17, 4\n17, 3, 9\n",       {{3, 17, 4.0f}, {17, 3, 9.0f}}},
  {"exponent",         "1, 2, 1.5e1\n",              {{1, 2, 15.0f}}},
  {"crlf_and_blanks",  "1, 2, 3\r\n\r\n\t \n",       {{1, 2, 3.0f}}},
  {"empty_file",       "",                           {}},
};
// clang-format on

class read_distances_cases : public ::testing::TestWithParam<distances_case> {};

TEST_P(read_distances_cases, sets_exactly_the_named_entries) {
  const distances_case& c = GetParam();
  const std::string path = scratch_dir(std::string("distances-") + c.label) + "/distancia.dat";
  write_file(path, c.text);
  matrix_holder m;
  read_distances(path.c_str(), m.t, n, &process);

  std::vector<std::vector<float>> expected(n + 1, std::vector<float>(n + 1, 0.0f));
  for (const entry& e : c.set) expected[e.from][e.to] = e.value;
  for (int a = 0; a <= n; ++a)
    for (int b = 0; b <= n; ++b) EXPECT_EQ(m.t[a][b], expected[a][b]) << a << " " << b;
}

INSTANTIATE_TEST_SUITE_P(inputs, read_distances_cases, ::testing::ValuesIn(distance_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(read_distances, rounds_the_decimal_text_once_to_single_precision) {
  // 0.1 has no exact binary form: the stored value is the float nearest the
  // decimal number, not the float nearest the double nearest it.
  const std::string path = scratch_dir("distances-rounding") + "/distancia.dat";
  write_file(path, "0, 1, 0.1\n0, 2, 13.892444\n0, 3, 1.00000005960464477539062501\n");
  matrix_holder m;
  read_distances(path.c_str(), m.t, n, &process);
  EXPECT_EQ(m.t[0][1], 0.1f);
  EXPECT_EQ(m.t[0][2], 13.892444f);
  // 1 + 2^-24 + 10^-26: just above the midpoint of the floats 1 and
  // 1 + 2^-23, so it rounds up; its double is the midpoint itself, which
  // would round to even, down to 1.
  EXPECT_EQ(m.t[0][3], std::nextafter(1.0f, 2.0f)) << std::hexfloat << m.t[0][3];
}

TEST(read_demands, sets_the_named_customers_and_leaves_the_others_zero) {
  const std::string path = scratch_dir("demands") + "/demanda.dat";
  write_file(path, "1, 7\n3, 30\n3, 16\n20,-4");
  std::vector<int32_t> demand(n + 1, 0);
  read_demands(path.c_str(), demand.data(), n, &process);
  std::vector<int32_t> expected(n + 1, 0);
  expected[1] = 7;
  expected[3] = 16;  // the later record replaces the earlier
  expected[20] = -4;
  EXPECT_EQ(demand, expected);
}

}  // namespace
