#include "cli/solve_cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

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

// CLI11 reads integers in C's base 0, "010" as 8 and "0x10" as 16; a run
// number from `seq -w` must mean what it says, so only decimal digits (and
// a sign) pass, their leading zeros dropped.
CLI::Validator decimal_integer() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        size_t first = sign;
        if (text.size() == sign || text.find_first_not_of("0123456789", sign) != std::string::npos)
          return "'" + text + "' is not a decimal integer";
        while (first + 1 < text.size() && text[first] == '0') ++first;
        text = text.substr(0, sign) + text.substr(first);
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

}  // namespace

int parse_command_line(int argc, const char* const* argv, solve_options& options) {
  CLI::App app(
      "Solves a capacitated vehicle routing instance with simulated annealing and tabu search.\n"
      "With --classic and without --quiet (and --runs) the console output and the files\n"
      "resultados.dat, fo_SA.out, fo_BT.out and solucao.dat are exactly those of cvrp for the\n"
      "same settings.",
      "cvrp-solve");
  app.failure_message(usage_failure);
  app.set_version_flag("--version", std::string("cvrp-solve ") + CVRP_VERSION,
                       "Print the version and exit");

  app.add_option("INSTANCE", options.instances,
                 "A VRPLIB .vrp file, or a folder holding distancia.dat and demanda.dat; several "
                 "(with --runs) make a table of the instances, one line each")
      ->required();
  std::string method_text, round_text = "nearest";
  app.add_option("--method", method_text,
                 "ils: a local search over the routes on each customer's nearest neighbours, "
                 "perturbed by ruin and recreate under an annealing's acceptance; hybrid: "
                 "annealing for --annealing-share of the time, then tabu search; annealing or "
                 "tabu: that one alone [default: ils; with --classic: hybrid]")
      ->check(CLI::IsMember({"ils", "hybrid", "annealing", "tabu"}))
      ->option_text("ils|hybrid|annealing|tabu");
  std::string time_text, share_text;
  app.add_option(
         "--time", time_text,
         "Time budget in seconds, tested at each method's checkpoints (after a cooling cycle, "
         "at a tabu restart); 0 stops each at its first one [default: 6 x n]")
      ->check(number_between<float>(to_float, 0, 2e6))  // the run clock counts 32-bit milliseconds
      ->option_text("SECONDS");
  std::string deadline_text;
  app.add_option("--deadline", deadline_text,
                 "Hard end of each run in seconds, tested every few milliseconds by both searches; "
                 "a run that reaches it ends there with its best solution, as at the end of its "
                 "budget, and the summary says so; none: no deadline [default: the time budget "
                 "plus the larger of 2 s and a tenth of the budget]")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (text == "none") return "";
            return number_between<double>(to_double, 0, 2e6)(text);
          },
          ""))
      ->option_text("SECONDS|none");
  app.add_option("--annealing-share", share_text,
                 "Share of the time budget for the annealing of the hybrid method [default: 1/60]")
      ->check(number_between<double>(to_double, 0, 1))
      ->option_text("X");
  auto* run = app.add_option("--run", options.run,
                             "Run number: seed 1000 x N and the first field of resultados.dat")
                  ->transform(decimal_integer())
                  ->check(CLI::Range(0, 2147483))
                  ->option_text("N [6]");
  int64_t seed = -1;
  auto* seed_option =
      app.add_option(
             "--seed", seed,
             "Seed of the random generator instead of 1000 x the run number (not with --run)")
          ->transform(decimal_integer())
          ->check(CLI::Range(int64_t{0}, int64_t{4294967295}))
          ->excludes(run)
          ->option_text("S");
  app.add_option(
         "--max-cycles", options.max_cycles,
         "Stop the annealing after N cooling cycles (or at its time limit, if sooner). "
         "Counts do not depend on the machine's speed: with these two budgets and a time that "
         "is never reached, a run gives the same result on any machine")
      ->transform(decimal_integer())
      ->check(CLI::Range(int64_t{1}, INT64_MAX))
      ->option_text("N");
  app.add_option("--max-restarts", options.max_restarts,
                 "Stop the tabu search at its Nth restart (or at its time limit, if sooner)")
      ->transform(decimal_integer())
      ->check(CLI::Range(int64_t{1}, INT64_MAX))
      ->option_text("N");
  app.add_option("--max-iterations", options.max_iterations,
                 "Stop ils after N iterations of ruin and recreate (or at its time limit, if "
                 "sooner); its annealing then cools over the iterations, not the time, so with a "
                 "time that is never reached the run is the same on any machine")
      ->transform(decimal_integer())
      ->check(CLI::Range(int64_t{1}, INT64_MAX))
      ->option_text("N");
  app.add_option("--granular", options.granular,
                 "ils: the moves join each customer only to its K nearest neighbours [default: "
                 "30]")
      ->transform(decimal_integer())
      ->check(CLI::Range(1, 1000))
      ->option_text("K");
  const std::map<std::string, distance_rounding> roundings{{"nearest", distance_rounding::nearest},
                                                           {"none", distance_rounding::none}};
  auto* round =
      app.add_option("--round", round_text,
                     "Distances computed from coordinates: nearest (VRPLIB: EUC_2D to the nearest "
                     "integer, CEIL_2D up, FLOOR_2D down) or none (unrounded, as in the classic "
                     "Christofides sets)")
          ->check(CLI::IsMember({"nearest", "none"}))
          ->option_text("nearest|none [nearest]");
  auto* capacity = app.add_option("--capacity", options.capacity,
                                  "Truck capacity of a folder instance (required there)")
                       ->transform(decimal_integer())
                       ->check(CLI::Range(1, INT32_MAX))
                       ->option_text("Q");
  auto* n =
      app.add_option(
             "--n", options.n,
             "Customers of a folder instance [default: the highest customer number in demanda.dat]")
          ->transform(decimal_integer())
          ->check(CLI::Range(1, largest_dimension - 1))
          ->option_text("N");
  app.add_option(
         "--out", options.out_folder,
         "Folder for resultados.dat, fo_SA.out, fo_BT.out and solucao.dat (made if missing) "
         "[default: the working directory]")
      ->option_text("DIR");
  app.add_option("--sol", options.sol_file,
                 "Also write the best solution (of the best run, with --runs) to FILE in the "
                 "CVRPLIB .sol format")
      ->option_text("FILE");
  app.add_flag("--sol-infeasible", options.sol_infeasible,
               "Write the --sol file even when the best solution exceeds a truck's capacity "
               "(the exit status is then still 3)");
  app.add_flag("-q,--quiet", options.quiet,
               "No per-move lines: a progress line on standard error (when it is a terminal) and a "
               "summary on standard output");
  std::string bks_text;
  auto* bks =
      app.add_option("--bks", bks_text,
                     "Best known distance, for the gap in the summary; auto: the Cost line of "
                     "the .sol file of the same name beside the instance, else a best or optimal "
                     "value in its COMMENT, else none")
          ->check(word_or("auto", number_between<double>(to_double, 1e-300, 1e300)))
          ->option_text("VALUE|auto");
  std::string runs_text;
  auto* runs =
      app.add_option("--runs", runs_text,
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
          ->excludes(run)
          ->excludes(seed_option)
          ->option_text("A-B");
  app.add_option("--jobs", options.jobs,
                 "Perform J of the --runs at a time, each on a thread of its own [1]")
      ->transform(decimal_integer())
      ->check(CLI::Range(1, 4096))
      ->needs(runs)
      ->option_text("J");
  app.add_option(
         "--initial", options.initial_file,
         "Start from the solution in FILE (CVRPLIB .sol, numbered as --sol writes it: routes in "
         "the file's order, empty routes for the remaining trucks) instead of a random placement")
      ->option_text("FILE.sol");
  std::string vehicles_text, penalty_text;
  app.add_option(
         "--vehicles", vehicles_text,
         "Routes in the solution, at least the fewest trucks that the demands need (min: that "
         "minimum); routes may stay empty [default: VEHICLES of the file, else the minimum plus "
         "a slack of 5%, at least 2; --classic: the minimum]")
      ->transform(word_or("min", decimal_integer()))
      ->check(word_or("min", CLI::Range(1, largest_dimension)))
      ->option_text("K|min");
  app.add_option(
         "--penalty", penalty_text,
         "Objective cost of one unit of load above capacity; auto: more than the longest legs in "
         "and out of any customer sum to, so that no overload pays for itself, and never below "
         "1000 [default: auto; --classic: 1000]")
      ->transform(word_or("auto", decimal_integer()))
      ->check(word_or("auto", CLI::Range(1, INT32_MAX)))
      ->option_text("W|auto");
  app.add_flag(
      "--classic", options.classic,
      "The built-in program's own choices where no option says otherwise: routes = the minimum, "
      "penalty 1000, a tabu search without diversification (it returns to the same best at "
      "every restart); without --quiet, exactly cvrp's console and files");
  app.add_option(
         "--table", options.table_file,
         "With --runs: also write the table of the instances (one line each, and the averages) "
         "to FILE as CSV")
      ->needs(runs)
      ->option_text("FILE.csv");
  app.add_option(
         "--svg", options.svg_prefix,
         "Also draw PREFIX-routes.svg (the best solution on a map; only for an instance with "
         "coordinates) and PREFIX-progress.svg (the best objective over the run time, one line per "
         "run)")
      ->option_text("PREFIX");
  app.add_option("--json", options.json_file,
                 "Also write the run, the runs or the table of the instances as JSON to FILE "
                 "(-: standard output, in place of the summary or the table; one run needs "
                 "--quiet there)")
      ->option_text("FILE|-");

  try {
    app.parse(argc, argv);
    options.instance = options.instances.front();
    if (options.instances.size() > 1 && runs->count() == 0)
      throw CLI::ValidationError("several instances need --runs A-B (--runs N-N for one run each)");
    if (options.instances.size() > 1 && (!options.sol_file.empty() || !options.svg_prefix.empty()))
      throw CLI::ValidationError(
          "--sol and --svg are for one instance; with several, each "
          "instance's folder in --out gets best.sol");
    if (options.json_file == "-" && !options.quiet && runs->count() == 0)
      throw CLI::ValidationError(
          "--json - needs --quiet: the console lines are on standard output");
    if (options.instances.size() > 1 && bks->count() > 0 && bks_text != "auto")
      throw CLI::ValidationError("--bks VALUE is for one instance; several take --bks auto");
    std::error_code error;
    bool folder = false;
    for (const std::string& instance : options.instances)
      folder = folder || std::filesystem::is_directory(instance, error);
    if (folder && !options.capacity)
      throw CLI::ValidationError("--capacity is required when INSTANCE is a folder");
    if (!folder && (capacity->count() > 0 || n->count() > 0))
      throw CLI::ValidationError(
          "--capacity and --n apply to a folder instance; a VRPLIB file gives them");
    if (folder && round->count() > 0)
      std::fprintf(stderr,
                   "cvrp-solve: warning: --round applies to computed distances; "
                   "distancia.dat is used as given\n");
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : usage_error_status;
  }
  options.method =
      method_text.empty() ? default_method(options.classic) : *method_number(method_text);
  options.rounding = roundings.at(round_text);
  if (!time_text.empty()) options.time_budget = as_float(time_text);
  if (!share_text.empty()) options.annealing_share = as_double(share_text);
  if (deadline_text == "none")
    options.deadline = solve_options::no_deadline;
  else if (!deadline_text.empty())
    options.deadline = as_double(deadline_text);
  options.bks_auto = bks_text == "auto";
  if (!bks_text.empty() && !options.bks_auto) options.best_known = as_double(bks_text);
  if (vehicles_text == "min")
    options.vehicles_min = true;
  else if (!vehicles_text.empty())
    options.vehicles = static_cast<int32_t>(std::stol(vehicles_text));
  if (!penalty_text.empty() && penalty_text != "auto")
    options.penalty = static_cast<int32_t>(std::stol(penalty_text));
  if (seed >= 0) options.seed = static_cast<uint32_t>(seed);
  if (!runs_text.empty()) {
    options.runs.emplace();
    read_run_range(runs_text, &*options.runs);
  }
  return -1;
}

}  // namespace cvrp::solve
