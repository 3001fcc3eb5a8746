// The limits of the commands that the tests run: a program gone wrong fails
// its test with a message instead of filling the memory or hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_support.h"

using namespace cvrp::solve::test;

namespace {

std::string error_of(const std::string& dir, const std::string& command, run_limits limits) {
  try {
    run_in(dir, command, limits);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(run_in, keeps_the_output_up_to_its_cap_and_fails_past_it) {
  const std::string dir = scratch_dir("run-in-cap");
  const run_limits one_mib{.output_bytes = size_t{1} << 20};
  const command_result at_cap = run_in(dir, "head -c 1048576 /dev/zero", one_mib);
  EXPECT_EQ(at_cap.status, 0);
  EXPECT_EQ(at_cap.output, std::string(size_t{1} << 20, '\0'));

  const std::string error = error_of(dir, "yes", one_mib);
  EXPECT_TRUE(contains(error, "yes 2>stderr.txt (in " + dir + "): printed more than 1048576 bytes"))
      << error;
  EXPECT_TRUE(contains(error, "began:\ny\ny\n")) << error;
  EXPECT_LE(std::filesystem::file_size(dir + "/stdout.txt"), size_t{1} << 20);
}

// Past its time the whole process group is killed: the shell and what it
// started in the background.
TEST(run_in, kills_the_process_group_past_its_time) {
  const std::string dir = scratch_dir("run-in-time");
  const std::string error =
      error_of(dir, "{ sleep 60 & echo $! > child.pid; sleep 60; }", {.seconds = 0.2});
  EXPECT_TRUE(contains(error, "still running after 0.2")) << error;
  const std::string stat = "/proc/" + std::to_string(std::stoi(read_file(dir + "/child.pid")));
  // Gone, or a zombie left for its new parent to reap.
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    ended = !file_exists(stat) || read_file(stat + "/stat").find(") Z ") != std::string::npos;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended);
}

}  // namespace
