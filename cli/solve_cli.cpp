#include "cli/solve_cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "solve/formats/best_known.h"

namespace cvrp::solve {

namespace {

// A decimal number: digits with an optional point and exponent, as a
// person writes one; strtod alone would also take hexadecimal, "inf" and
// "nan".
bool is_decimal_number(const std::string& text) {
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  const size_t digits = text.find_first_not_of("0123456789", i);
  size_t end = digits == std::string::npos ? text.size() : digits;
  bool any = end > i;
  if (end < text.size() && text[end] == '.') {
    const size_t fraction = text.find_first_not_of("0123456789", end + 1);
    const size_t stop = fraction == std::string::npos ? text.size() : fraction;
    any = any || stop > end + 1;
    end = stop;
  }
  if (!any) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const size_t exponent = text.find_first_not_of("0123456789", e);
    const size_t stop = exponent == std::string::npos ? text.size() : exponent;
    if (stop == e) return false;
    end = stop;
  }
  return end == text.size();
}

// A decimal number in [low, high], read with `convert` so that the text is
// rounded once, straight to the option's own precision.
template <typename T>
CLI::Validator number_between(T (*convert)(const char*, char**), double low, double high) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        if (text.empty() || !is_decimal_number(text))
          return "'" + text + "' is not a decimal number";
        const T value = convert(text.c_str(), nullptr);
        if (!std::isfinite(value) || value < low || value > high)
          return "'" + text + "' is out of range: " + CLI::detail::to_string(low) + ".." +
                 CLI::detail::to_string(high);
        return "";
      },
      "NUMBER in [" + CLI::detail::to_string(low) + ", " + CLI::detail::to_string(high) + "]");
}

float to_float(const char* text, char** end) { return std::strtof(text, end); }
double to_double(const char* text, char** end) { return std::strtod(text, end); }

// Text of an option already checked by number_between.
float as_float(const std::string& text) { return std::strtof(text.c_str(), nullptr); }
double as_double(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A decimal integer in [low, high], its leading zeros dropped.  CLI11
// reads integers in C's base 0, "010" as 8 and "0x10" as 16: a run number
// from `seq -w` must mean what it says, so only decimal digits (and a sign)
// pass.  The range is checked here, on the digits: CLI11 would clamp a
// number beyond 64 bits to the largest one and let it through.
CLI::Validator integer_between(int64_t low, int64_t high) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        size_t first = sign;
        if (text.size() == sign || text.find_first_not_of("0123456789", sign) != std::string::npos)
          return "'" + text + "' is not a decimal integer";
        while (first + 1 < text.size() && text[first] == '0') ++first;
        const std::string digits = (text[0] == '-' ? "-" : "") + text.substr(first);
        int64_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < low ||
            value > high)
          return "'" + text + "' is out of range: " + std::to_string(low) + ".." +
                 std::to_string(high);
        text = digits;
        return "";
      },
      "");
}

// "A-B" with decimal run numbers A <= B in [0, highest_run].
constexpr long highest_run = 2147483;  // 1000 x the run number is a 32-bit seed

bool read_run_range(const std::string& text, run_range* range) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == text.size()) return false;
  const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
  for (const std::string* part : {&a, &b})
    if (part->size() > 7 || part->find_first_not_of("0123456789") != std::string::npos)
      return false;
  const long first = std::strtol(a.c_str(), nullptr, 10),
             last = std::strtol(b.c_str(), nullptr, 10);
  if (first > last || last > highest_run) return false;
  *range = {static_cast<int32_t>(first), static_cast<int32_t>(last)};
  return true;
}

// "WORD" or what `number` accepts.
CLI::Validator word_or(const std::string& word, CLI::Validator number) {
  return CLI::Validator(
      [=](std::string& text) -> std::string { return text == word ? "" : number(text); },
      word + "|" + number.get_description());
}

std::string usage_failure(const CLI::App*, const CLI::Error& e) {
  return std::string("cvrp-solve: ") + e.what() +
         "\nUsage: cvrp-solve [options] INSTANCE\nRun with --help for more information.\n";
}

// The command line while it is read: CLI11's app, the texts of the options
// that are converted once the parse is done, and the options that another
// group's checks ask about.  Each group of options below adds its options
// in the order --help lists them, checks what involves other options after
// the parse, and converts its texts; adding an option to a group touches
// that group alone.
struct command_line {
  CLI::App app{
      "Solves a capacitated vehicle routing instance with simulated annealing and tabu search.\n"
      "With --classic and without --quiet (and --runs) the console output and the files\n"
      "resultados.dat, fo_SA.out, fo_BT.out and solucao.dat are exactly those of cvrp for the\n"
      "same settings.",
      "cvrp-solve"};
  std::string method, time, deadline, share;  // method "": the default
  int64_t seed = -1;
  std::string round = "nearest";
  std::string matrix = "auto";
  std::string bks;
  std::string runs;
  std::string vehicles, penalty;
  CLI::Option* run_option = nullptr;
  CLI::Option* seed_option = nullptr;
  CLI::Option* round_option = nullptr;
  CLI::Option* capacity_option = nullptr;
  CLI::Option* n_option = nullptr;
  CLI::Option* bks_option = nullptr;
  CLI::Option* runs_option = nullptr;
};

// Instances: the positional INSTANCE, one or several.
void add_instances(command_line& c, solve_options& o) {
  c.app
      .add_option("INSTANCE", o.instances,
                  "A VRPLIB .vrp file, or a folder holding distancia.dat and demanda.dat; several "
                  "(with --runs) make a table of the instances, one line each")
      ->required();
}

// Method and time: --method, --time, --deadline, --annealing-share.
void add_method_and_time(command_line& c) {
  c.app
      .add_option("--method", c.method,
                  "ils: a local search over the routes on each customer's nearest neighbours, "
                  "perturbed by ruin and recreate under an annealing's acceptance; hybrid: "
                  "annealing for --annealing-share of the time, then tabu search; annealing or "
                  "tabu: that one alone [default: ils; with --classic: hybrid]")
      ->check(CLI::IsMember({"ils", "hybrid", "annealing", "tabu"}))
      ->option_text("ils|hybrid|annealing|tabu");
  c.app
      .add_option(
          "--time", c.time,
          "Time budget in seconds, tested at each method's checkpoints (after a cooling cycle, "
          "at a tabu restart); 0 stops each at its first one [default: 6 x n]")
      ->check(number_between<float>(to_float, 0, 2e6))  // the run clock counts 32-bit milliseconds
      ->option_text("SECONDS");
  c.app
      .add_option("--deadline", c.deadline,
                  "Hard end of each run in seconds, tested every few milliseconds by both "
                  "searches; a run that reaches it ends there with its best solution, as at the "
                  "end of its budget, and the summary says so; none: no deadline [default: the "
                  "time budget plus the larger of 2 s and a tenth of the budget]")
      ->check(word_or("none", number_between<double>(to_double, 0, 2e6)))
      ->option_text("SECONDS|none");
  c.app
      .add_option("--annealing-share", c.share,
                  "Share of the time budget for the annealing of the hybrid method [default: 1/60]")
      ->check(number_between<double>(to_double, 0, 1))
      ->option_text("X");
}

void apply_method_and_time(const command_line& c, solve_options& o) {
  o.method = c.method.empty() ? default_method(o.classic) : *method_number(c.method);
  if (!c.time.empty()) o.time_budget = as_float(c.time);
  if (!c.share.empty()) o.annealing_share = as_double(c.share);
  if (c.deadline == "none")
    o.deadline = solve_options::no_deadline;
  else if (!c.deadline.empty())
    o.deadline = as_double(c.deadline);
}

// The run number or the seed: --run, --seed.
void add_run_number(command_line& c, solve_options& o) {
  c.run_option = c.app
                     .add_option("--run", o.run,
                                 "Run number: seed 1000 x N and the first field of resultados.dat")
                     ->transform(integer_between(0, 2147483))
                     ->option_text("N [6]");
  c.seed_option =
      c.app
          .add_option(
              "--seed", c.seed,
              "Seed of the random generator instead of 1000 x the run number (not with --run)")
          ->transform(integer_between(0, 4294967295))
          ->excludes(c.run_option)
          ->option_text("S");
}

void apply_run_number(const command_line& c, solve_options& o) {
  if (c.seed >= 0) o.seed = static_cast<uint32_t>(c.seed);
}

// Budgets in counts of work, and the local search's neighbours:
// --max-cycles, --max-restarts, --max-iterations, --granular.
void add_count_budgets(command_line& c, solve_options& o) {
  c.app
      .add_option(
          "--max-cycles", o.max_cycles,
          "Stop the annealing after N cooling cycles (or at its time limit, if sooner). "
          "Counts do not depend on the machine's speed: with these two budgets and a time that "
          "is never reached, a run gives the same result on any machine")
      ->transform(integer_between(1, INT64_MAX))
      ->option_text("N");
  c.app
      .add_option("--max-restarts", o.max_restarts,
                  "Stop the tabu search at its Nth restart (or at its time limit, if sooner)")
      ->transform(integer_between(1, INT64_MAX))
      ->option_text("N");
  c.app
      .add_option("--max-iterations", o.max_iterations,
                  "Stop ils after N iterations of ruin and recreate (or at its time limit, if "
                  "sooner); its annealing then cools over the iterations, not the time, so with a "
                  "time that is never reached the run is the same on any machine")
      ->transform(integer_between(1, INT64_MAX))
      ->option_text("N");
  c.app
      .add_option("--granular", o.granular,
                  "ils: the moves join each customer only to its K nearest neighbours [default: "
                  "30; from 2000 customers a third of a mean route, within 20 and 30]")
      ->transform(integer_between(1, 1000))
      ->option_text("K");
}

// Budgets of one method given to another would be dropped without a word: a
// run meant to be the same on any machine would run by the clock instead.
void check_count_budgets(const command_line& c, const solve_options& o) {
  const int32_t method = c.method.empty() ? default_method(o.classic) : *method_number(c.method);
  if (method == ils_method && (o.max_cycles > 0 || o.max_restarts > 0))
    throw CLI::ValidationError(
        "--max-cycles and --max-restarts bound the built-in methods; ils takes --max-iterations "
        "(or name --method hybrid, tabu or annealing)");
  if (method != ils_method && (o.max_iterations > 0 || o.granular > 0))
    throw CLI::ValidationError(std::string("--max-iterations and --granular are ils's; --method ") +
                               method_name(method) + " takes --max-cycles and --max-restarts");
}

// The instance's distances and a folder instance's settings: --round,
// --matrix, --capacity, --n.
void add_instance_settings(command_line& c, solve_options& o) {
  c.round_option =
      c.app
          .add_option("--round", c.round,
                      "Distances computed from coordinates: nearest (VRPLIB: EUC_2D to the nearest "
                      "integer, CEIL_2D up, FLOOR_2D down) or none (unrounded, as in the classic "
                      "Christofides sets)")
          ->check(CLI::IsMember({"nearest", "none"}))
          ->option_text("nearest|none [nearest]");
  c.app
      .add_option("--matrix", c.matrix,
                  "Distances computed from coordinates, for ils: auto (a matrix of them where it "
                  "takes at most 40 MB, which ils reads faster than it computes them) or never "
                  "(each computed when it is needed: the least memory)")
      ->check(CLI::IsMember({"auto", "never"}))
      ->option_text("auto|never [auto]");
  c.capacity_option = c.app
                          .add_option("--capacity", o.capacity,
                                      "Truck capacity of a folder instance (required there)")
                          ->transform(integer_between(1, INT32_MAX))
                          ->option_text("Q");
  c.n_option = c.app
                   .add_option("--n", o.n,
                               "Customers of a folder instance [default: the highest customer "
                               "number in demanda.dat]")
                   ->transform(integer_between(1, largest_dimension - 1))
                   ->option_text("N");
}

// What applies only to a folder instance, or only to a VRPLIB file.
void check_instance_settings(const command_line& c, const solve_options& o) {
  std::error_code error;
  bool folder = false;
  for (const std::string& instance : o.instances)
    folder = folder || std::filesystem::is_directory(instance, error);
  if (folder && !o.capacity)
    throw CLI::ValidationError("--capacity is required when INSTANCE is a folder");
  if (!folder && (c.capacity_option->count() > 0 || c.n_option->count() > 0))
    throw CLI::ValidationError(
        "--capacity and --n apply to a folder instance; a VRPLIB file gives them");
  if (folder && c.round_option->count() > 0)
    std::fprintf(stderr,
                 "cvrp-solve: warning: --round applies to computed distances; "
                 "distancia.dat is used as given\n");
}

void apply_instance_settings(const command_line& c, solve_options& o) {
  o.rounding = c.round == "none" ? distance_rounding::none : distance_rounding::nearest;
  if (c.matrix == "never") o.search_matrix_bytes = 0;
}

// The run's outputs: --out, --sol, --sol-infeasible, --quiet, --bks.
void add_outputs(command_line& c, solve_options& o) {
  c.app
      .add_option("--out", o.out_folder,
                  "Folder for resultados.dat, fo_SA.out, fo_BT.out and solucao.dat (made if "
                  "missing) [default: the working directory]")
      ->option_text("DIR");
  c.app
      .add_option("--sol", o.sol_file,
                  "Also write the best solution (of the best run, with --runs) to FILE in the "
                  "CVRPLIB .sol format")
      ->option_text("FILE");
  c.app.add_flag("--sol-infeasible", o.sol_infeasible,
                 "Write the --sol file even when the best solution exceeds a truck's capacity "
                 "or the route-duration limit (the exit status is then still 3)");
  c.app.add_flag("-q,--quiet", o.quiet,
                 "No per-move lines: a progress line on standard error (when it is a terminal) "
                 "and a summary on standard output");
  c.bks_option =
      c.app
          .add_option("--bks", c.bks,
                      "Best known distance (at least 1e-6), for the gap in the summary; auto: the "
                      "Cost line of "
                      "the .sol file of the same name beside the instance, else a best or optimal "
                      "value in its COMMENT, else none")
          ->check(word_or("auto", number_between<double>(to_double, smallest_best_known, 1e300)))
          ->option_text("VALUE|auto");
}

void apply_outputs(const command_line& c, solve_options& o) {
  o.bks_auto = c.bks == "auto";
  if (!c.bks.empty() && !o.bks_auto) o.best_known = as_double(c.bks);
}

// Several runs: --runs, --jobs.
void add_runs(command_line& c, solve_options& o) {
  c.runs_option =
      c.app
          .add_option("--runs", c.runs,
                      "The runs A to B (seeds 1000 x each run number), each in its own folder "
                      "run-NNN of --out with its files and console.txt; resultados.dat in --out "
                      "gets one line per run in run order, standard output a table of the runs "
                      "and the best, mean and worst objective (not with --run or --seed)")
          ->check(CLI::Validator(
              [](std::string& text) -> std::string {
                run_range unused;
                return read_run_range(text, &unused)
                           ? ""
                           : "'" + text + "' is not A-B, 0 <= A <= B <= 2147483";
              },
              ""))
          ->excludes(c.run_option)
          ->excludes(c.seed_option)
          ->option_text("A-B");
  c.app
      .add_option("--jobs", o.jobs,
                  "Perform J of the --runs at a time, each on a thread of its own [1]")
      ->transform(integer_between(1, 4096))
      ->needs(c.runs_option)
      ->option_text("J");
}

// Several instances need --runs, and take no file meant for one instance.
void check_several_instances(const command_line& c, const solve_options& o) {
  if (o.instances.size() <= 1) return;
  if (c.runs_option->count() == 0)
    throw CLI::ValidationError("several instances need --runs A-B (--runs N-N for one run each)");
  if (!o.sol_file.empty() || !o.svg_prefix.empty())
    throw CLI::ValidationError(
        "--sol and --svg are for one instance; with several, each "
        "instance's folder in --out gets best.sol");
  if (c.bks_option->count() > 0 && c.bks != "auto")
    throw CLI::ValidationError("--bks VALUE is for one instance; several take --bks auto");
}

void apply_runs(const command_line& c, solve_options& o) {
  if (c.runs.empty()) return;
  o.runs.emplace();
  read_run_range(c.runs, &*o.runs);
}

// The choices for real instances: --initial, --vehicles, --penalty, --classic.
void add_choices(command_line& c, solve_options& o) {
  c.app
      .add_option("--initial", o.initial_file,
                  "Start from the solution in FILE (CVRPLIB .sol, numbered as --sol writes it: "
                  "routes in the file's order, empty routes for the remaining trucks) instead of "
                  "a random placement")
      ->option_text("FILE.sol");
  c.app
      .add_option(
          "--vehicles", c.vehicles,
          "Routes in the solution, at least the fewest trucks that the demands need (min: "
          "that minimum); routes may stay empty [default: VEHICLES of the file, else the "
          "minimum plus a slack of 5%, at least 2 (with a duration limit, at least the routes of a "
          "plan within it, and a start from --initial as many); --classic: the total "
          "demand over the capacity, "
          "rounded up, as the built-in program takes it]")
      ->transform(word_or("min", integer_between(1, largest_dimension)))
      ->option_text("K|min");
  c.app
      .add_option("--penalty", c.penalty,
                  "Objective cost of one unit of load above capacity; auto: more than the longest "
                  "legs in and out of any customer sum to, so that no overload pays for itself, "
                  "and never below 1000 [default: auto; --classic: 1000]")
      ->transform(word_or("auto", integer_between(1, INT32_MAX)))
      ->option_text("W|auto");
  c.app.add_flag("--classic", o.classic,
                 "The built-in program's own choices where no option says otherwise: routes = the "
                 "minimum, penalty 1000, a tabu search without diversification (it returns to the "
                 "same best at every restart); without --quiet, exactly cvrp's console and files");
}

void apply_choices(const command_line& c, solve_options& o) {
  if (c.vehicles == "min")
    o.vehicles_min = true;
  else if (!c.vehicles.empty())
    o.vehicles = static_cast<int32_t>(std::stol(c.vehicles));
  if (!c.penalty.empty() && c.penalty != "auto")
    o.penalty = static_cast<int32_t>(std::stol(c.penalty));
}

// Files drawn from the runs: --table, --svg, --json.
void add_tables_and_pictures(command_line& c, solve_options& o) {
  c.app
      .add_option("--table", o.table_file,
                  "With --runs: also write the table of the instances (one line each, and the "
                  "averages) to FILE as CSV")
      ->needs(c.runs_option)
      ->option_text("FILE.csv");
  c.app
      .add_option("--svg", o.svg_prefix,
                  "Also draw PREFIX-routes.svg (the best solution on a map; only for an instance "
                  "with coordinates) and PREFIX-progress.svg (the best objective over the run "
                  "time, one line per run)")
      ->option_text("PREFIX");
  c.app
      .add_option("--json", o.json_file,
                  "Also write the run, the runs or the table of the instances as JSON to FILE "
                  "(-: standard output, in place of the summary or the table; one run needs "
                  "--quiet there)")
      ->option_text("FILE|-");
}

// Standard output holds the console lines of one run that is not quiet.
void check_tables_and_pictures(const command_line& c, const solve_options& o) {
  if (o.json_file == "-" && !o.quiet && c.runs_option->count() == 0)
    throw CLI::ValidationError("--json - needs --quiet: the console lines are on standard output");
}

}  // namespace

int parse_command_line(int argc, const char* const* argv, solve_options& options) {
  command_line c;
  c.app.failure_message(usage_failure);
  c.app.set_version_flag("--version", std::string("cvrp-solve ") + CVRP_VERSION,
                         "Print the version and exit");
  add_instances(c, options);
  add_method_and_time(c);
  add_run_number(c, options);
  add_count_budgets(c, options);
  add_instance_settings(c, options);
  add_outputs(c, options);
  add_runs(c, options);
  add_choices(c, options);
  add_tables_and_pictures(c, options);
  try {
    c.app.parse(argc, argv);
    options.instance = options.instances.front();
    check_several_instances(c, options);
    check_instance_settings(c, options);
    check_count_budgets(c, options);
    check_tables_and_pictures(c, options);
  } catch (const CLI::ParseError& e) {
    const int status = c.app.exit(e);
    return status == 0 ? 0 : usage_error_status;
  }
  apply_method_and_time(c, options);
  apply_run_number(c, options);
  apply_instance_settings(c, options);
  apply_outputs(c, options);
  apply_runs(c, options);
  apply_choices(c, options);
  return -1;
}

}  // namespace cvrp::solve
