// cvrp-solve's command line: what each option sets in the run's settings
// and options, and the usage errors that end with exit status 2.
#include <gtest/gtest.h>

#include <vector>

#include "cli/solve_cli.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

// A VRPLIB file brings its own capacity, so it parses with no further option; `--capacity` and
// `--n` are usage errors beside it.
std::string vrp_file() { return test_data_dir() + "/vrplib/small_euc.vrp"; }
// A folder is the other kind of instance: it is refused without `--capacity`, so each test that
// expects it to parse passes one.
std::string folder() { return test_data_dir() + "/cmt1"; }

// Runs the parser in-process on a command line built from `args`. The result is -1 when the
// options were read and a run may go on, otherwise the exit status: 0 for `--help`, 2 for a usage
// error. `argv` points into the strings of `args`, so the program name has to go in before the
// pointers are taken; inserting it later would leave them dangling.
int parse(std::vector<std::string> args, solve_options& options) {
  args.insert(args.begin(), "cvrp-solve");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data(), options);
}

// One command line and what it must lead to: `method` to `run` are compared with the settings
// formed from the options, the rest with the options themselves.
struct mapping_case {
  std::vector<std::string> args;  // the instance is added at the end
  // True just for the `--capacity` row, since that option is refused with a VRPLIB file.
  bool on_folder;
  int32_t method;
  float time_budget;  // for n = 50
  double annealing_share;
  int32_t run;
  // Empty when no seed is given, which keeps that apart from a given seed of 0.
  std::optional<uint32_t> seed;
  // 0 means not given. It cannot be mistaken for a given value, because `--max-cycles 0` is a
  // usage error and the range of `--max-restarts` starts at 1.
  int64_t max_cycles, max_restarts;
  distance_rounding rounding;
};

TEST(solve_cli, maps_each_option_onto_the_settings) {
  // The comparison below is exact, so the share is computed as a double here; a rounded literal
  // such as 0.0167 would not match.
  const double share = 1.0 / 60;
  const auto nearest = distance_rounding::nearest;
  // clang-format off
  const mapping_case cases[] = {
    {{},                                           false, 4, 300.0f, share, 6, {},  0, 0, nearest},
    {{"--classic"},                                false, 3, 300.0f, share, 6, {},  0, 0, nearest},
    {{"--method", "ils", "--classic"},             false, 4, 300.0f, share, 6, {},  0, 0, nearest},
    {{"--method", "tabu", "--time", "0"},          false, 2, 0.0f,   share, 6, {},  0, 0, nearest},
    {{"--method", "annealing", "--time", "12.5"},  false, 1, 12.5f,  share, 6, {},  0, 0, nearest},
    {{"--method", "hybrid", "--annealing-share", "0.5"}, false, 3, 300.0f, 0.5, 6, {}, 0, 0, nearest},
    {{"--time", "0.1"},                            false, 4, 0.1f,   share, 6, {},  0, 0, nearest},
    {{"--run", "3"},                               false, 4, 300.0f, share, 3, {},  0, 0, nearest},
    {{"--seed", "4294967295"},                     false, 4, 300.0f, share, 6, 4294967295u, 0, 0, nearest},
    {{"--max-cycles", "4", "--max-restarts", "2", "--method", "hybrid"}, false, 3, 300.0f, share, 6, {}, 4, 2, nearest},
    {{"--round", "none"},                          false, 4, 300.0f, share, 6, {},  0, 0, distance_rounding::none},
    {{"--capacity", "160"},                        true,  4, 300.0f, share, 6, {},  0, 0, nearest},
  };
  // clang-format on
  for (const mapping_case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(c.on_folder ? folder() : vrp_file());
    SCOPED_TRACE(::testing::PrintToString(args));
    solve_options options;
    // An assertion, not an expectation: after a refused command line the options say nothing about
    // the mapping, so the test stops at that row.
    ASSERT_EQ(parse(args, options), -1);
    // The size 50 and the capacity 160 are passed in directly, so the expected budget and tenure
    // do not depend on the instance file.
    const run_settings s = settings_from(options, 50, 160);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.time_budget, c.time_budget);
    EXPECT_EQ(s.annealing_share, c.annealing_share);
    EXPECT_EQ(s.first_run, c.run);
    // Without `--runs` the range holds a single run, so both ends equal the number of `--run`, or
    // 6 by default.
    EXPECT_EQ(s.last_run, c.run);
    // 40 for 50 customers, and 16 for 20 in a later test: 0.8 of the size in both.
    EXPECT_EQ(s.initial_tenure, 40);
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(options.max_cycles, c.max_cycles);
    EXPECT_EQ(options.max_restarts, c.max_restarts);
    EXPECT_EQ(options.rounding, c.rounding);
  }
}

// A budget of one method given to another is refused, not dropped.
TEST(solve_cli, refuses_the_budgets_of_another_method) {
  // `status` is -1 where the budget fits the method and 2 where it does not. The method in force
  // counts, given or not: the default is ils, so `--max-cycles` alone is refused, while
  // `--classic` turns the default into hybrid, which takes cycles but no iterations.
  struct budget_case {
    std::vector<std::string> args;
    int status;
  };
  // clang-format off
  const budget_case cases[] = {
    {{"--max-cycles", "3"},                             2},
    {{"--method", "ils", "--max-restarts", "2"},        2},
    {{"--method", "tabu", "--max-iterations", "5"},     2},
    {{"--method", "annealing", "--granular", "5"},      2},
    {{"--classic", "--max-iterations", "5"},            2},
    {{"--classic", "--max-cycles", "3"},                -1},
    {{"--max-iterations", "5", "--granular", "5"},      -1},
  };
  // clang-format on
  for (const budget_case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(vrp_file());
    SCOPED_TRACE(::testing::PrintToString(args));
    solve_options options;
    EXPECT_EQ(parse(args, options), c.status);
  }
}

TEST(solve_cli, maps_the_options_of_ils) {
  solve_options options;
  ASSERT_EQ(parse({"--max-iterations", "700", "--granular", "12", vrp_file()}, options), -1);
  EXPECT_EQ(options.method, ils_method);
  EXPECT_EQ(options.max_iterations, 700);
  EXPECT_EQ(options.granular, 12);
  // 0 and 1001 lie just outside the accepted range of 1 to 1000.
  for (const char* bad : {"0", "1001", "x"}) {
    solve_options refused;
    EXPECT_EQ(parse({"--granular", bad, vrp_file()}, refused), 2) << bad;
  }
}

// The deadline of each run: the budget and the larger of 2 s and a tenth
// of it, unless --deadline gives one (0 included) or none.
TEST(solve_cli, gives_each_run_its_deadline) {
  // By default 50 customers get 300 s, and a tenth of that is 30, so the deadline is 330. For 5 s
  // the tenth is only 0.5, so the 2 s apply and give 7. The two margins meet at a budget of 20 s.
  // A given deadline may lie below the budget, as 1.5 does for 100.
  const struct {
    std::vector<std::string> args;
    double seconds;  // for n = 50; negative: none
  } cases[] = {
      {{}, 330.0},
      {{"--time", "5"}, 7.0},
      {{"--time", "0"}, 2.0},
      {{"--time", "100", "--deadline", "1.5"}, 1.5},
      {{"--deadline", "0"}, 0.0},
      {{"--deadline", "none"}, solve_options::no_deadline},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(vrp_file());
    SCOPED_TRACE(::testing::PrintToString(args));
    solve_options options;
    ASSERT_EQ(parse(args, options), -1);
    // The budget comes from the settings, not the options, because without `--time` it follows
    // from the number of customers.
    EXPECT_EQ(deadline_seconds(options, settings_from(options, 50, 160).time_budget), c.seconds);
  }
}

TEST(solve_cli, reads_the_output_options_and_the_folder_sizes) {
  solve_options options;
  ASSERT_EQ(parse({"-q", "--bks", "521", "--sol", "best.sol", "--out", "runs/a", "--capacity",
                   "100", "--n", "20", folder()},
                  options),
            -1);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.best_known, 521.0);
  EXPECT_EQ(options.sol_file, "best.sol");
  EXPECT_EQ(options.out_folder, "runs/a");
  EXPECT_EQ(options.capacity, 100);
  EXPECT_EQ(options.n, 20);
  EXPECT_EQ(options.instance, folder());
  // n and capacity drive the formed settings as in the built-in program.
  const run_settings s = settings_from(options, 20, 100);
  // 20 customers get 120 s where 50 get 300: 6 s for each customer in both cases.
  EXPECT_EQ(s.time_budget, 120.0f);
  EXPECT_EQ(s.initial_tenure, 16);
}

TEST(solve_cli, reads_the_options_of_many_runs_and_their_start) {
  solve_options options;
  ASSERT_EQ(parse({"--runs", "007-030", "--jobs", "4", "--initial", "a.sol", "--vehicles", "7",
                   "--svg", "out/pic", vrp_file()},
                  options),
            -1);
  // Must be an assertion: the next lines dereference the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(options.runs);
  EXPECT_EQ(options.runs->first, 7);
  EXPECT_EQ(options.runs->last, 30);
  EXPECT_EQ(options.jobs, 4);
  EXPECT_EQ(options.initial_file, "a.sol");
  EXPECT_EQ(options.vehicles, 7);
  EXPECT_EQ(options.svg_prefix, "out/pic");
  solve_options defaults;
  ASSERT_EQ(parse({vrp_file()}, defaults), -1);
  EXPECT_FALSE(defaults.runs);
  EXPECT_EQ(defaults.jobs, 1);
  EXPECT_FALSE(defaults.vehicles);
}

TEST(solve_cli, reads_integers_in_decimal_whatever_their_leading_zeros) {
  // C's base 0 would read 010 as 8: run numbers from `seq -w` must not.
  solve_options options;
  // Read as octal, 010 would give 8 and 0012 would give 10. `--classic` is there because the
  // default method refuses `--max-cycles`.
  ASSERT_EQ(parse({"--run", "010", "--max-cycles", "0012", "--classic", vrp_file()}, options), -1);
  EXPECT_EQ(options.run, 10);
  EXPECT_EQ(options.max_cycles, 12);
  // `options` still holds run 10 from the call before. `--run` and `--seed` are refused together
  // on one command line, yet an earlier run number does not get in the way here.
  ASSERT_EQ(parse({"--seed", "000", vrp_file()}, options), -1);
  // A seed written only with zeros is a given seed of 0, not a missing one.
  EXPECT_EQ(options.seed, 0u);
}

// Several rows sit one step beyond a limit: 4294967296 is one more than the largest 32-bit seed,
// and 2147484 one more than the largest run number.
TEST(solve_cli, ends_a_usage_error_with_status_2) {
  // clang-format off
  const std::vector<std::vector<std::string>> cases = {
    {"--frobnicate"},
    {"--method", "best"},
    {"--time", "-1"},
    {"--time", "abc"},
    {"--time", "nan"},
    {"--time", "1e9"},
    {"--annealing-share", "1.5"},
    {"--run", "3", "--seed", "4"},
    {"--run", "-1"},
    {"--seed", "4294967296"},
    {"--max-cycles", "0"},
    {"--max-restarts", "x"},
    {"--round", "up"},
    {"--bks", "0"},
    {"--capacity", "160"},          // a VRPLIB file gives its own
    {"--n", "10"},
    {"extra-positional"},
    {"--run", "0x10"},
    {"--max-restarts", "1e3"},
    {"--runs", "5-3"},
    {"--runs", "3"},
    {"--runs", "-3"},
    {"--runs", "1-2147484"},
    {"--runs", "1-+3"},
    {"--runs", "1-3", "--run", "2"},
    {"--runs", "1-3", "--seed", "2"},
    {"--jobs", "2"},                // only with --runs
    {"--runs", "1-3", "--jobs", "0"},
    {"--vehicles", "0"},
  };
  // clang-format on
  for (std::vector<std::string> args : cases) {
    // The valid instance goes on every row, so the refusal comes from the row's own arguments and
    // not from a missing instance.
    args.push_back(vrp_file());
    SCOPED_TRACE(::testing::PrintToString(args));
    solve_options options;
    EXPECT_EQ(parse(args, options), usage_error_status);
  }
  solve_options options;
  EXPECT_EQ(parse({}, options), usage_error_status);          // no INSTANCE
  EXPECT_EQ(parse({folder()}, options), usage_error_status);  // a folder without --capacity
  EXPECT_EQ(parse({"--capacity", "0", folder()}, options), usage_error_status);
  // Help needs no instance and ends with status 0, which callers must keep apart from the -1 of a
  // run that goes on.
  EXPECT_EQ(parse({"--help"}, options), 0);
}

// A number beyond its option's range is refused with the range, whatever
// its width: one beyond 64 bits must not pass as the largest 64-bit number.
TEST(solve_cli, refuses_a_number_beyond_its_range_and_says_the_range) {
  // These cases start the program itself, since the message goes to its error output and `parse`
  // returns only a status.
  const std::string dir = scratch_dir("solve-cli-ranges");
  // The arguments become part of a shell command, so the paths are quoted in case they contain
  // spaces or other special characters.
  const std::string vrp = shell_quote(vrp_file()), cmt1 = shell_quote(folder());
  // Cut to 64 bits this would be 1, a valid value for the options tried with it, so a wrap would
  // pass unnoticed. The smaller numbers do the same for 32 bits: 4294967302 is 2^32 + 6,
  // 4294967456 is 2^32 + 160 and 4294968296 is 2^32 + 1000.
  const std::string beyond_64_bits = "18446744073709551617";  // 2^64 + 1
  const struct {
    std::string args;
    // The message without the program's name. It quotes the number as typed, leading zeros and
    // sign included, not as parsed.
    std::string says;
  } cases[] = {
      {"--max-iterations " + beyond_64_bits + " " + vrp,
       "--max-iterations: '18446744073709551617' is out of range: 1..9223372036854775807"},
      {"--max-iterations 9223372036854775808 " + vrp,
       "--max-iterations: '9223372036854775808' is out of range: 1..9223372036854775807"},
      {"--method tabu --max-cycles 00" + beyond_64_bits + " " + vrp,
       "--max-cycles: '0018446744073709551617' is out of range: 1..9223372036854775807"},
      {"--method tabu --max-restarts -" + beyond_64_bits + " " + vrp,
       "--max-restarts: '-18446744073709551617' is out of range: 1..9223372036854775807"},
      {"--seed " + beyond_64_bits + " " + vrp,
       "--seed: '18446744073709551617' is out of range: 0..4294967295"},
      {"--seed 4294967296 " + vrp, "--seed: '4294967296' is out of range: 0..4294967295"},
      {"--run 4294967302 " + vrp, "--run: '4294967302' is out of range: 0..2147483"},
      {"--granular " + beyond_64_bits + " " + vrp,
       "--granular: '18446744073709551617' is out of range: 1..1000"},
      {"--vehicles " + beyond_64_bits + " " + vrp,
       "--vehicles: '18446744073709551617' is out of range: 1..10000001"},
      {"--penalty 4294968296 " + vrp, "--penalty: '4294968296' is out of range: 1..2147483647"},
      {"--runs 1-1 --jobs " + beyond_64_bits + " " + vrp,
       "--jobs: '18446744073709551617' is out of range: 1..4096"},
      {"--capacity 4294967456 " + cmt1, "--capacity: '4294967456' is out of range: 1..2147483647"},
      {"--capacity 160 --n " + beyond_64_bits + " " + cmt1,
       "--n: '18446744073709551617' is out of range: 1..10000000"},
      {"--time 1e400 " + vrp, "--time: '1e400' is out of range: 0..2e+06"},
      // A gap to it would overflow to inf%, and null in the JSON.
      {"--bks 1e-300 " + vrp, "--bks: '1e-300' is out of range: 1e-06..1e+300"},
      {"--bks 0.0000009 " + vrp, "--bks: '0.0000009' is out of range: 1e-06..1e+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r = run_in(dir, std::string(CVRP_SOLVE_EXE) + " -q --out out " + c.args);
    EXPECT_EQ(r.status, usage_error_status);
    const std::string error = read_file(dir + "/stderr.txt");
    // Only the first line is compared, so whatever the program prints after it is left open.
    EXPECT_EQ(error.substr(0, error.find('\n')), "cvrp-solve: " + c.says);
    // A refused command line must end before the output folder is made. All rows share `dir`, so
    // one row that creates the folder makes the later ones fail as well.
    EXPECT_FALSE(file_exists(dir + "/out"));
  }
}

}  // namespace
