// The tabu search's console lines are formatted without printf: held here
// to snprintf with the same formats, on values where the rounding to six
// decimals is delicate and on many random ones.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "support/test_support.h"
#include "tabu/progress_lines.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

std::string fixed(double x, int32_t width) {
  char text[512];
  return std::string(text, put_fixed(text, x, width));
}

std::string printed(const char* format, double x) {
  char text[512];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

TEST(put_fixed, writes_what_printf_writes) {
  // clang-format off
  const double delicate[] = {
      0.0, -0.0, 1.0, -1.0, 0.5, 0.0078125,      // 7812.5 millionths: a tie, to even
      0.0234375, 1.0000005, 2.5e-7, 5e-7, -5e-7, // ties and near-ties at the last digit
      1e-300, -4.9e-324, 0x1p-140, 524.61, 203663.703125, 999999.9999995,
      4294967295.0, 4294967296.0, 1e20, -3.4e38, INFINITY, -INFINITY, NAN};
  // clang-format on
  for (const double x : delicate)
    for (const int32_t width : {4, 5, 12}) {
      const std::string format = "%" + std::to_string(width) + "f";
      EXPECT_EQ(fixed(x, width), printed(format.c_str(), x)) << x;
    }
  // Random floats of every magnitude below 2^33, and the values of k / 2^n,
  // whose decimals end in 5 where ties lie.
  std::mt19937 g(5);
  for (int32_t k = 0; k < 200000; ++k) {
    const float x = std::bit_cast<float>(static_cast<uint32_t>(g()));
    if (!(std::fabs(x) < 0x1p33f)) continue;
    ASSERT_EQ(fixed(x, 4), printed("%4f", x)) << x;
  }
  for (int32_t n = 1; n <= 30; ++n)
    for (int32_t k = -300; k <= 300; ++k) {
      const double x = std::ldexp(static_cast<double>(k), -n);
      ASSERT_EQ(fixed(x, 5), printed("%5f", x)) << x;
    }
}

TEST(put_int, writes_what_printf_writes) {
  for (const int64_t x :
       {int64_t{0}, int64_t{7}, int64_t{-7}, int64_t{42}, int64_t{99}, int64_t{100}, int64_t{-100},
        int64_t{2000}, int64_t{12345}, int64_t{123456}, int64_t{INT32_MAX}, int64_t{INT32_MIN},
        int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MIN})
    for (const int32_t width : {2, 3, 5}) {
      char text[32], expected[32];
      std::snprintf(expected, sizeof expected, "%*lld", width, static_cast<long long>(x));
      EXPECT_EQ(std::string(text, put_int(text, x, width)), expected) << x;
    }
}

TEST(progress_lines, print_the_lines_of_the_formats) {
  run_context ctx;
  captured_console console(ctx);
  print_move_lines(-12.25f, 3, 41, ctx);
  print_best_line(97, 601.13f, ctx);
  print_fo_line(601.13f, 0, ctx);
  EXPECT_EQ(console.text(),
            "melhor delta = -12.250000\nno1 =  3 no2 = 41 \n"
            "iter =  97  ***   fomin = 601.130005\n"
            "fo = 601.130005     iteracoes sem melhora =     0\n");
}

}  // namespace
