// Output files that cannot be opened, at each point where a run opens one:
// the run ends with "O arquivo <name> nao pode ser aberto" and exit status
// 1 right there, and every file written before keeps its lines.  A name made
// a directory fails at the first open (even as root); the opens later in a
// run fail through output_fault_run, which takes away the process's free
// file descriptors at a given console line.  (solucao.dat: program_test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

struct fault_case {
  const char* label;
  const char* method;
  const char* directory;  // a name made a directory before the run, or nullptr
  const char* trigger;    // console text after which no file opens ("": none)
  int count;              // at its count-th appearance
  const char* failing;    // the file whose open fails
  const char* last_line;  // the last non-empty console line before the message starts so
  int sa_lines;           // lines of fo_SA.out; -1: it must not exist
  int bt_lines;           // lines of fo_BT.out; -1: it must not exist
  bool report;            // solucao.dat written whole; otherwise it must not exist
};

void PrintTo(const fault_case& c, std::ostream* out) { *out << c.label; }

// clang-format off
const fault_case cases[] = {
  {"results_at_start",   "3", "resultados.dat", "", 0, "resultados.dat", nullptr,
                         -1, -1, false},
  {"annealing_at_start", "3", "fo_SA.out", "", 0, "fo_SA.out",
                         "Tecle enter para entrar no SIMULATED ANNEALING", -1, -1, false},
  // The 10th new best of the annealing: its line is the one that fails.
  {"annealing_new_best", "3", nullptr, "Fomin = ", 10, "fo_SA.out", "Fomin = ", 10, -1, false},
  {"tabu_at_start",      "3", "fo_BT.out", "", 0, "fo_BT.out",
                         "Tecle enter para entrar no BUSCA TABU", 151, -1, false},
  {"tabu_only_at_start", "2", "fo_BT.out", "", 0, "fo_BT.out",
                         "Tecle enter para entrar no BUSCA TABU", -1, -1, false},
  // After the 5th new best of the search: the 6th fails.
  {"tabu_new_best",      "3", nullptr, "iter = ", 5, "fo_BT.out", "no1 = ", 151, 6, false},
  {"results_at_end",     "3", nullptr, "Tempo de execucao do Programa", 1, "resultados.dat",
                         "Tempo de execucao do Programa = ", 151, 21, true},
};
// clang-format on

size_t count_of(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

void expect_lines(const std::string& path, int lines) {
  if (lines < 0) {
    EXPECT_FALSE(file_exists(path)) << path;
  } else {
    ASSERT_TRUE(file_exists(path)) << path;
    EXPECT_EQ(split_lines(read_file(path)).size(), static_cast<size_t>(lines)) << path;
  }
}

class output_fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(output_fault, ends_the_run_and_keeps_what_was_written) {
  const fault_case& c = GetParam();
  const std::string dir = scratch_dir(std::string("output-fault-") + c.label);
  copy_reference_instance(dir);
  write_file(dir + "/resultados.dat", "uma linha antiga\n");
  if (c.directory != nullptr) {
    std::filesystem::remove(dir + "/" + c.directory);
    std::filesystem::create_directory(dir + "/" + c.directory);
  }
  const command_result r = run_in(dir, std::string(OUTPUT_FAULT_RUN_EXE) + " " + c.method + " " +
                                           shell_quote(c.trigger) + " " + std::to_string(c.count));
  EXPECT_EQ(r.status, 1);

  const std::string message = std::string("O arquivo ") + c.failing + " nao pode ser aberto";
  ASSERT_GE(r.output.size(), message.size());
  ASSERT_EQ(r.output.substr(r.output.size() - message.size()), message)
      << r.output.substr(r.output.size() > 300 ? r.output.size() - 300 : 0);
  const std::string before = r.output.substr(0, r.output.size() - message.size());
  if (c.last_line == nullptr) {
    EXPECT_EQ(before, "");
  } else {
    const auto lines = split_lines(before);
    size_t last = lines.size();
    while (last > 0 && lines[last - 1].empty()) --last;
    ASSERT_GT(last, 0u);
    EXPECT_EQ(lines[last - 1].rfind(c.last_line, 0), 0u) << lines[last - 1];
    EXPECT_EQ(before.back(), '\n');
  }
  if (c.count > 0) {
    EXPECT_EQ(count_of(r.output, c.trigger), static_cast<size_t>(c.count));
  }

  // Every file but the one made a directory.
  const auto checked = [&](const char* name) {
    return c.directory == nullptr || std::string(c.directory) != name;
  };
  if (checked("resultados.dat")) {
    EXPECT_EQ(read_file(dir + "/resultados.dat"), "");
  }
  if (checked("fo_SA.out")) expect_lines(dir + "/fo_SA.out", c.sa_lines);
  if (checked("fo_BT.out")) expect_lines(dir + "/fo_BT.out", c.bt_lines);
  if (c.report) {
    const std::string report = read_file(dir + "/solucao.dat");
    const std::string last_rule = std::string(96, '*') + "\n\n\n";
    ASSERT_GE(report.size(), last_rule.size());
    EXPECT_EQ(report.substr(report.size() - last_rule.size()), last_rule);
  } else {
    EXPECT_FALSE(file_exists(dir + "/solucao.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(points, output_fault, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
