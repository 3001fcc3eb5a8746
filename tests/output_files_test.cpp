// The output-file routines: emptying a file and the progress-line format.
#include <gtest/gtest.h>

#include <string>

#include "data/output_files.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

class output_files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ctx_.given.folder = dir_;
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
  run_context ctx_;
};

TEST_F(output_files, reset_file_empties_a_file_and_creates_a_missing_one) {
  write_file(path("full.out"), "a line\nanother\n");
  reset_file("full.out", &ctx_);
  reset_file("missing.out", &ctx_);
  EXPECT_EQ(read_file(path("full.out")), "");
  EXPECT_EQ(read_file(path("missing.out")), "");
}

TEST_F(output_files, append_progress_adds_one_formatted_line_after_the_others) {
  write_file(path("log.out"), "earlier\n");
  struct {
    float seconds, value;
    int32_t counter;
    const char* line;
  } const cases[] = {
      {0.0f, 1043.5f, 0, "0.00\t  1043.50\t      0\n"},
      {301.25f, 601.571411f, 7, "301.25\t  601.57\t      7\n"},
      {2.875f, 203650.67f, 123456, "2.88\t  203650.67\t  123456\n"},
  };
  std::string expected = "earlier\n";
  for (const auto& c : cases) {
    append_progress("log.out", c.seconds, c.value, &c.counter, &ctx_);
    expected += c.line;
  }
  EXPECT_EQ(read_file(path("log.out")), expected);
}

}  // namespace
