// A starting solution (--initial) and more routes than trucks (--vehicles):
// the .sol file read into a route vector or refused with the reason, and a
// run that starts from the solution another run wrote with --sol.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/output_files.h"
#include "driver/run.h"
#include "model/route_vector.h"
#include "solve/formats/sol_file.h"
#include "solve/outputs/run_ending.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// Without a deadline: these runs are compared with cvrp's, and a loaded
// machine (the sanitizer build) must not cut them short.
std::string solve(const std::string& args) {
  return std::string(CVRP_SOLVE_EXE) + " --deadline none " + hybrid_unless_named(args);
}
std::string cmt1() { return "--capacity 160 " + shell_quote(test_data_dir() + "/cmt1"); }

struct accepted_case {
  const char* text;
  int32_t routes;
  std::vector<int32_t> vector;
};

TEST(solve_initial, reads_the_routes_in_order_and_adds_empty_ones) {
  // 5 customers.
  // clang-format off
  const accepted_case cases[] = {
    {"Route #1: 3 1\nRoute #2: 5 2 4\nCost 12\n",        2, {0, 3, 1, 0, 5, 2, 4, 0}},
    {"Route #1: 3 1\nRoute #2: 5 2 4\nCost 12\n",        4, {0, 3, 1, 0, 5, 2, 4, 0, 0, 0}},
    {"Route #1: 1 2 3 4 5\n",                            2, {0, 1, 2, 3, 4, 5, 0, 0}},
    {"\r\n  Route #7:  4 5\t\r\nRoute #1:1 2 3\r\n\r\nCost 9.50\r\n", 3, {0, 4, 5, 0, 1, 2, 3, 0, 0}},
    {"Route #1: 5 4 3 2 1\nRoute #2:\nCost 0", 3, {0, 5, 4, 3, 2, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const accepted_case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<int32_t> v = parse_initial_solution(c.text, "a.sol", 5, c.routes);
    EXPECT_EQ(v, c.vector);
    EXPECT_TRUE(is_valid_route_vector(static_cast<int32_t>(v.size()), v.data(), 5, c.routes));
  }
}

struct refused_case {
  const char* text;
  const char* error;
};

TEST(solve_initial, refuses_a_file_that_does_not_give_each_customer_once) {
  // 5 customers, 2 trucks.
  // clang-format off
  const refused_case cases[] = {
    {"Route #1: 1 2 6\nRoute #2: 3 4 5\n", "a.sol:1: customer 6 is not in the instance (customers 1 to 5)"},
    {"Route #1: 1 2 0\nRoute #2: 3 4 5\n", "a.sol:1: customer 0 is not in the instance (customers 1 to 5)"},
    {"Route #1: 1 2\nRoute #2: 3 4 2 5\n", "a.sol:2: customer 2 stands twice (first on line 1)"},
    {"Route #1: 1 2\nRoute #2: 3 5\n",     "a.sol: customer 4 is in no route"},
    {"Route #1: 2\n",                      "a.sol: customer 1 is in no route (4 customers in all)"},
    {"Cost 3\n",                           "a.sol: customer 1 is in no route (5 customers in all)"},
    {"Route #1: 1\nRoute #2: 2 3\nRoute #3: 4 5\n",
     "a.sol:3: route 3 is more than the 2 trucks of the run (--vehicles gives more)"},
    {"Route #1: 1 2.5 3\n",                "a.sol:1: '2.5' is not a customer number"},
    {"Route #1: 1 2 3\nRoute 2: 4 5\n",    "a.sol:2: neither a route (\"Route #k: customers\") nor the cost: 'Route 2: 4 5'"},
    {"Name: x\nRoute #1: 1 2 3 4 5\n",     "a.sol:1: neither a route (\"Route #k: customers\") nor the cost: 'Name: x'"},
    // Blank lines and the Cost line count as lines.
    {"\nRoute #1: 1 2\n\n \t\nRoute #2: 3 4 2 5\n", "a.sol:5: customer 2 stands twice (first on line 2)"},
    {"Route #1: 1 2 3\nCost 7\n\nRoute #2: 4 5 6\n", "a.sol:4: customer 6 is not in the instance (customers 1 to 5)"},
    {"Route #1: 1 2\r\n\r\nRoute #2: 3 9\r\n",   "a.sol:3: customer 9 is not in the instance (customers 1 to 5)"},
  };
  // clang-format on
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_of([&] { parse_initial_solution(c.text, "a.sol", 5, 2); }), c.error);
  }
}

TEST(solve_initial, a_run_keeps_the_routes_and_the_start_it_is_given) {
  // The reference placement of seed 6000 (5 routes, Fo = 203663.703125)
  // with two empty routes after it: the legs 0 -> 0 add nothing.
  loaded_instance reference = load_reference_instance();
  std::vector<int32_t> start = reference.best;
  start.insert(start.end(), {depot, depot});
  const run_instance view{reference.n, reference.dist(), reference.demand.data()};
  run_settings s = settings_for(50, 160);
  s.method = 2;
  s.time_budget = 0.0f;
  run_options options;
  options.instance = &view;
  options.routes = 7;
  options.initial = start.data();
  options.append_results = false;

  run_context ctx;
  ctx.given.folder = scratch_dir("solve-initial-core");
  const captured_console console(ctx);
  const run_outcome o = perform_run(s, 6, options, ctx);
  EXPECT_NE(console.text().find("\nMinimo de caminhoes = 5\nFo = 203663.703125\n"),
            std::string::npos);
  EXPECT_NE(console.text().find("Numero minimo de caminhoes necessarios = 5\n"), std::string::npos);
  EXPECT_EQ(o.min_trucks, 5);
  EXPECT_EQ(o.routes, 7);
  ASSERT_EQ(o.best.size(), 58u);  // n + 7 + 1
  EXPECT_TRUE(is_valid_route_vector(58, o.best.data(), 50, 7));
  EXPECT_LT(o.fomin, 203663.703125f);
}

TEST(solve_initial, a_run_starts_from_the_solution_that_sol_wrote) {
  const std::string dir = scratch_dir("solve-initial");
  const command_result first =
      run_in(dir, solve("-q --time 0 --sol first.sol --out first " + cmt1()));
  ASSERT_EQ(first.status, 0);
  // The objective as the searches sum it, in single precision as Fo is.
  const size_t at = first.output.find("best objective:  ");
  ASSERT_NE(at, std::string::npos);
  const std::string distance =
      first.output.substr(at + 17, first.output.find(' ', at + 17) - at - 17);

  // The feasible start's objective is its distance; 7 routes, 5 of them
  // used at the start, while the report keeps the minimum of 5.
  const command_result second = run_in(
      dir, solve("--time 0 --method tabu --initial first.sol --vehicles 7 --out second " + cmt1()));
  ASSERT_EQ(second.status, 0);
  EXPECT_NE(second.output.find("\nMinimo de caminhoes = 5\nFo = " + distance + "\n"),
            std::string::npos)
      << second.output;
  EXPECT_NE(second.output.find("Numero minimo de caminhoes necessarios = 5\n"), std::string::npos);
  EXPECT_LE(std::stod(read_file(dir + "/second/resultados.dat").substr(3)), std::stod(distance));
  // 7 routes: n + 7 + 1 positions, 8 zeros, so the tabu search may use a 6th or 7th truck.
  const command_result quiet = run_in(
      dir,
      solve("-q --time 0 --method tabu --initial first.sol --vehicles 7 --out third " + cmt1()));
  EXPECT_NE(
      quiet.output.find("vehicles:        7 routes in the vector\nstart:           first.sol\n"),
      std::string::npos)
      << quiet.output;
  EXPECT_NE(quiet.output.find("minimum 5\n"), std::string::npos);
}

TEST(solve_initial, refusals_exit_with_1_and_leave_nothing_written) {
  struct failure_case {
    std::string args;
    std::string says;
  };
  const std::string dir = scratch_dir("solve-initial-refused");
  write_file(dir + "/six.sol",
             "Route #1: 1 2 3 4 5 6 7 8 9 10\nRoute #2: 11 12 13 14 15 16 17 18 19 20\n"
             "Route #3: 21 22 23 24 25 26 27 28 29 30\nRoute #4: 31 32 33 34 35 36 37 38 39 40\n"
             "Route #5: 41 42 43 44 45\nRoute #6: 46 47 48 49 50\n");
  // clang-format off
  const failure_case cases[] = {
    {"--vehicles 4 " + cmt1(),              "cvrp-solve: --vehicles 4 is below 5, the fewest trucks that the demands of cmt1 need\n"},
    {"--initial six.sol " + cmt1(),         "six.sol:6: route 6 is more than the 5 trucks of the run (--vehicles gives more)\n"},
    {"--initial missing.sol " + cmt1(),     "missing.sol: cannot be opened: No such file or directory\n"},
  };
  // clang-format on
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, solve("--time 0 --out out " + c.args));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_file(dir + "/stderr.txt"), c.says);
    EXPECT_FALSE(file_exists(dir + "/out"));
  }
  // With a sixth route the same file is a start.
  EXPECT_EQ(
      run_in(dir, solve("-q --time 0 --out out --vehicles 6 --initial six.sol " + cmt1())).status,
      0);
}

// The "Cost" of a .sol file, or -1 when it has none.
double cost_of(const std::string& sol) {
  const size_t at = sol.rfind("Cost ");
  return at == std::string::npos ? -1 : std::stod(sol.substr(at + 5));
}

// A warm start that updates its own file: the start is read before the run,
// the answer replaces the file at the end, exactly as --sol writes it to
// another file, and a later run from it ends no worse.
TEST(solve_initial, a_warm_start_updates_its_own_file_with_the_answer) {
  const std::string dir = scratch_dir("solve-initial-own-file");
  const std::string start =
      "Route #1: 1 2 3 4 5 6 7 8 9 10\nRoute #2: 11 12 13 14 15 16 17 18 19 20\n"
      "Route #3: 21 22 23 24 25 26 27 28 29 30\nRoute #4: 31 32 33 34 35 36 37 38 39 40\n"
      "Route #5: 41 42 43 44 45\nRoute #6: 46 47 48 49 50\n";
  write_file(dir + "/best.sol", start);
  write_file(dir + "/copy.sol", start);
  const std::string args = "-q --method ils --max-iterations 30 --vehicles 6 --out out ";
  ASSERT_EQ(run_in(dir, solve(args + "--initial copy.sol --sol answer.sol " + cmt1())).status, 0);
  const command_result own =
      run_in(dir, solve(args + "--initial best.sol --sol best.sol " + cmt1()));
  ASSERT_EQ(own.status, 0) << read_file(dir + "/stderr.txt");
  EXPECT_EQ(read_file(dir + "/stderr.txt"), "");
  EXPECT_EQ(read_file(dir + "/best.sol"), read_file(dir + "/answer.sol"));
  const double first = cost_of(read_file(dir + "/best.sol"));
  ASSERT_GT(first, 0);
  // Again, from the answer, with another seed.
  ASSERT_EQ(run_in(dir, solve(args + "--run 7 --initial best.sol --sol best.sol " + cmt1())).status,
            0);
  EXPECT_LE(cost_of(read_file(dir + "/best.sol")), first);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string().rfind(".best.sol", 0), 0u) << entry.path();
  // The start stays an input that no other output may name.
  const std::string answer = read_file(dir + "/best.sol");
  EXPECT_EQ(run_in(dir, solve(args + "--initial best.sol --json best.sol " + cmt1())).status, 1);
  EXPECT_EQ(read_file(dir + "/stderr.txt"),
            "best.sol: cannot be written: it is an input of the run (best.sol)\n");
  EXPECT_EQ(read_file(dir + "/best.sol"), answer);
}

// The file of the start is replaced only by an answer no worse than it,
// and never removed: more overload is worse, then more duration above the
// limit, then a longer answer.
TEST(solve_initial, the_file_of_the_start_keeps_it_against_a_worse_answer) {
  const std::string path = scratch_dir("solve-initial-kept") + "/start.sol";
  const struct {
    int32_t excess;
    double length;
    bool sol_infeasible;
    bool replaced;
    double duration_excess = 0;  // the answer's
    int32_t start_excess = 0;
    double start_duration_excess = 0;
  } cases[] = {
      {0, 10.0, false, true},               // as long: the answer
      {0, 9.0, false, true},                // shorter
      {0, 11.0, false, false},              // longer
      {2, 5.0, true, false},                // overloaded where the start was not
      {2, 5.0, false, false},               // overloaded, not to be written: not removed either
      {0, 5.0, true, false, 0.5},           // above the duration limit where the start was not
      {0, 5.0, false, false, 0.5},          // ... not to be written
      {0, 11.0, false, true, 0, 0, 0.5},    // within the limit where the start was not
      {0, 5.0, true, true, 0.25, 0, 0.5},   // less above it
      {0, 5.0, true, false, 0.75, 0, 0.5},  // more above it
      {2, 5.0, true, true, 0.75, 3, 0.0},   // the overload first: less of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.duration_excess) + " " +
                 std::to_string(c.start_duration_excess));
    write_file(path, "the start\n");
    solve_options options;
    options.sol_file = path;
    options.sol_infeasible = c.sol_infeasible;
    solve_run_result answer;
    answer.outcome.best = {0, 1, 0};
    answer.excess = c.excess;
    answer.length = c.length;
    answer.duration_excess = c.duration_excess;
    run_ending ending;
    write_best_solution(options, answer, true, ending,
                        start_in_sol_file{c.start_excess, 10.0, c.start_duration_excess});
    EXPECT_EQ(ending.failure, "");
    EXPECT_EQ(read_file(path) != "the start\n", c.replaced) << read_file(path);
  }
}

}  // namespace

namespace {

// What the readers of real files meet: a byte order mark, lone CRs, and
// hostile bytes that a message may only quote escaped and short.
TEST(solve_initial, reads_any_line_end_and_quotes_hostile_bytes_escaped) {
  const std::vector<int32_t> v = parse_initial_solution(
      "\xef\xbb\xbfRoute #1: 3 1\rRoute #2: 5 2 4\rCost 12\r", "a.sol", 5, 2);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 3, 1, 0, 5, 2, 4, 0}));
  // clang-format off
  const refused_case cases[] = {
    {"Route #1: 1 2 \x1b]0;x\a\n",  "a.sol:1: '\\x1b]0;x\\x07' is not a customer number"},
    {"\r\rRoute #1: 1 2 x\r",      "a.sol:3: 'x' is not a customer number"},
    {"\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\x1b[2J\n",
     "a.sol:1: neither a route (\"Route #k: customers\") nor the cost: "
     "'\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J'"},
    {"Route #1: 1 2 3\nx0123456789012345678901234567890123456789X\n",
     "a.sol:2: neither a route (\"Route #k: customers\") nor the cost: "
     "'x012345678901234567890123456789012345678...'"},
  };
  // clang-format on
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_of([&] { parse_initial_solution(c.text, "a.sol", 5, 2); }), c.error);
  }
}

// A device or a file longer than any solution of the instance is refused at
// once, from the bytes a solution can take (64 KiB + 32 x (6 + 3) here).
TEST(solve_initial, refuses_an_endless_or_oversized_file_early) {
  const std::string dir = scratch_dir("solve-initial-bounds");
  const std::string instance = shell_quote(test_data_dir() + "/vrplib/small_euc.vrp");
  {
    std::ofstream big(dir + "/big.sol");
    big << "Route #1: 1 2 3 4 5 6\n" << std::string(70000, '\n');
  }
  for (const std::string& file : {std::string("/dev/zero"), dir + "/big.sol"}) {
    SCOPED_TRACE(file);
    const command_result r = run_in(dir, solve("-q --time 0 --initial " + file + " " + instance));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir + "/stderr.txt"),
              file +
                  ": longer than 65824 bytes, more than a solution of 6 customers in 3 routes "
                  "can take (or no .sol file)\n");
  }
}

}  // namespace
