// The output-file routines: emptying a file and the progress-line format.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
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

// A stream whose first write fails with a full disk and whose later ones
// pass, as on a disk that was full for a moment.
ssize_t full_once(void* cookie, const char*, size_t size) {
  if ((*static_cast<int*>(cookie))++ > 0) return static_cast<ssize_t>(size);
  errno = ENOSPC;
  return -1;
}

// A write that failed while the buffer went out fails the close, though the
// close's own flush then passes: the file has lost a piece of its text.
// (The report passes its close `written` as true and relies on this.)
TEST_F(output_files, a_write_that_failed_before_the_close_fails_it) {
  int writes = 0;
  std::FILE* file = fopencookie(&writes, "w", {nullptr, full_once, nullptr, nullptr});
  ASSERT_NE(file, nullptr);
  std::fputs(std::string(20000, 'x').c_str(), file);  // more than the buffer holds
  ASSERT_GT(writes, 0);
  ctx_.given.failures = failure_mode::raise;
  EXPECT_EQ(failure_of([&] { close_output_or_exit(file, "solucao.dat", true, &ctx_); }),
            path("solucao.dat") + ": cannot be written: No space left on device");
}

}  // namespace
