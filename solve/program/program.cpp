#include "solve/program/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/clock.h"
#include "data/fatal.h"
#include "data/interrupt.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "solve/formats/best_known.h"
#include "solve/formats/sol_file.h"
#include "solve/formats/text_file.h"
#include "solve/outputs/json_output.h"
#include "solve/outputs/run_ending.h"
#include "solve/outputs/summary.h"
#include "solve/pictures/pictures.h"
#include "solve/program/many_instances.h"
#include "solve/program/output_paths.h"
#include "solve/runs/many_runs.h"
#include "solve/runs/output_folders.h"
#include "solve/runs/progress_display.h"
#include "solve/runs/run_request.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

namespace {

std::string run_label(const solve_run_request& request, const run_outcome& o) {
  if (request.seed) return "seed " + std::to_string(o.seed);
  return "run " + std::to_string(request.run) + " (seed " + std::to_string(o.seed) + ")";
}

// The progress line is drawn only for a quiet run on a terminal.
bool shows_progress(const solve_options& options) {
  return options.quiet && ::isatty(STDERR_FILENO);
}

// The summary on standard output: the errno of a failed write, or 0 (a
// failure in the last buffer is found by main's final flush).
int print_summary(const std::string& text) {
  return std::fputs(text.c_str(), stdout) < 0 ? (errno != 0 ? errno : EIO) : 0;
}

// --json, when asked for: the errno of a failed write to standard output, or 0.
int write_run_json(const solve_options& options, const solve_instance& instance,
                   const solve_run_request& request, const std::vector<solve_run_result>& results,
                   std::optional<int32_t> first_run) {
  if (options.json_file.empty()) return 0;
  json_instance document{&instance, &request,     options.best_known,
                         first_run, options.jobs, &results};
  if (!first_run) document.first_run = request.run;  // resultados.dat's number, --seed too
  return write_json(options.json_file, instance_json(document));
}

// --json - : the errno of a failed write to standard output, or 0.
int json_to_standard_output(const solve_options& options, const solve_instance& instance,
                            const solve_run_request& request,
                            const std::vector<solve_run_result>& results,
                            std::optional<int32_t> first_run) {
  return options.json_file == "-" ? write_run_json(options, instance, request, results, first_run)
                                  : 0;
}

// --json FILE: a failure is added to the ending, after the other outputs.
void json_to_file(const solve_options& options, const solve_instance& instance,
                  const solve_run_request& request, const std::vector<solve_run_result>& results,
                  std::optional<int32_t> first_run, run_ending& ending) {
  if (options.json_file.empty() || options.json_file == "-") return;
  try {
    write_run_json(options, instance, request, results, first_run);
  } catch (const run_failure& e) {
    add_failure(ending, e.what());
  }
}

int one_run(const solve_options& options, const solve_instance& instance, solve_run_request request,
            const std::optional<start_in_sol_file>& start) {
  run_context out;
  out.given.folder = options.out_folder;
  out.given.failures = failure_mode::raise;
  remove_earlier_outputs(options.out_folder);
  reset_file(results_file, &out);

  search_progress progress;
  std::unique_ptr<progress_display> display;
  if (shows_progress(options)) {
    request.progress = &progress;
    display = std::make_unique<progress_display>(
        single_run_text(progress, request.settings.time_budget), stderr);
  }
  const solve_run_result result = perform_solve_run(instance, request);
  display.reset();

  // Standard output first (the summary, or the JSON there), then the
  // files: a --sol or --json file that cannot be written loses no other.
  const std::vector<solve_run_result> results{result};
  run_ending ending;
  const int json_error = json_to_standard_output(options, instance, request, results, std::nullopt);
  const int summary_error =
      options.quiet && options.json_file != "-"
          ? print_summary(solve_summary(instance, request, result, options.best_known))
          : json_error;
  ending.interrupt_signal = interrupt_signal();
  ending.deadline_reached = result.deadline_reached;
  ending.console_error = result.console_error != 0 ? result.console_error : summary_error;
  ending.excess = result.excess;
  ending.duration_excess = result.duration_excess;
  ending.routes = result.outcome.routes;
  ending.routes_that_fit = routes_that_fit(instance, result);
  ending.failure = result.file_failure;
  write_best_solution(options, result, instance.integral_distances, ending, start);
  json_to_file(options, instance, request, results, std::nullopt, ending);
  if (!options.svg_prefix.empty()) {
    std::fflush(stdout);
    const std::vector<pictured_run> runs{
        {run_label(request, result.outcome), options.out_folder, &result}};
    ending.pictures_failed = !write_pictures(options.svg_prefix, instance, request.settings.method,
                                             runs, 0, options.best_known);
  }
  return report_ending(options, ending);
}

int several_runs(const solve_options& options, const solve_instance& instance,
                 const solve_run_request& base, const std::optional<start_in_sol_file>& start) {
  runs_request request;
  request.base = base;
  request.runs = *options.runs;
  request.jobs = options.jobs;
  request.out_folder = options.out_folder;
  request.quiet = options.quiet;
  prepare_run_folders(request.out_folder, request.runs);

  runs_progress progress(request.runs.last - request.runs.first + 1);
  std::unique_ptr<progress_display> display;
  if (shows_progress(options))
    display = std::make_unique<progress_display>(several_runs_text(progress), stderr);
  const runs_outcome outcome = perform_solve_runs(instance, request, display ? &progress : nullptr);
  display.reset();
  const std::vector<solve_run_result>& results = outcome.results;

  run_ending ending;
  ending.interrupt_signal = interrupt_signal();
  ending.failure = outcome.failure.value_or("");
  ending.no_run = results.empty();
  if (results.empty()) return report_ending(options, ending);  // no run ended with a solution
  const size_t best = statistics_of(results).best;
  // Standard output first (the summary, or the JSON there), then the
  // files: a --sol or --json file that cannot be written loses no other.
  const int json_error =
      json_to_standard_output(options, instance, base, results, request.runs.first);
  ending.console_error =
      options.json_file == "-"
          ? json_error
          : print_summary(runs_summary(instance, request, results, options.best_known));
  write_best_solution(options, results[best], instance.integral_distances, ending, start);
  json_to_file(options, instance, base, results, request.runs.first, ending);
  for (const solve_run_result& r : results)
    ending.deadline_reached = ending.deadline_reached || r.deadline_reached;
  ending.excess = results[best].excess;
  ending.duration_excess = results[best].duration_excess;
  ending.routes = results[best].outcome.routes;
  ending.routes_that_fit = routes_that_fit(instance, results[best]);
  if (!options.svg_prefix.empty()) {
    std::fflush(stdout);
    std::vector<pictured_run> runs;
    for (size_t i = 0; i < results.size(); ++i) {
      const int32_t run = request.runs.first + static_cast<int32_t>(i);
      runs.push_back(
          {"run " + std::to_string(run), run_folder(request.out_folder, run), &results[i]});
    }
    ending.pictures_failed = !write_pictures(options.svg_prefix, instance, base.settings.method,
                                             runs, best, options.best_known);
  }
  return report_ending(options, ending);
}

// --bks auto: the value found beside the instance, said on standard error.
solve_options with_best_known(const solve_options& given, const solve_instance& instance) {
  solve_options options = given;
  if (!given.bks_auto) return options;
  if (const auto known = best_known_of(given.instance, instance.comment)) {
    options.best_known = known->value;
    std::fprintf(stderr, "cvrp-solve: best known %.10g from %s\n", known->value,
                 known->source.c_str());
  } else {
    std::fprintf(
        stderr,
        "cvrp-solve: best known: none (no .sol file with a Cost line, no value in the COMMENT)\n");
  }
  return options;
}

// --sol naming the file of --initial: what it holds, the run's start, so
// that it is replaced only by an answer no worse.
std::optional<start_in_sol_file> start_in_sol(const solve_options& options,
                                              const solve_instance& instance,
                                              const solve_run_request& request) {
  if (request.initial.empty() || !sol_file_is_start(options)) return std::nullopt;
  const std::vector<int32_t>& v = request.initial;
  return start_in_sol_file{capacity_excess(static_cast<int32_t>(v.size()), instance.capacity,
                                           v.data(), instance.demand.data()),
                           route_length(instance, v), routes_duration_excess(instance, v)};
}

}  // namespace

int solve_program(const solve_options& given, const std::atomic<bool>* interrupt) {
  if (given.instances.size() > 1) return solve_many_instances(given, interrupt);
  // An interrupt while a large instance is set up ends the command before
  // any file is touched.
  const auto interrupted = [&] { return interrupt != nullptr && interrupt->load(); };
  const solve_instance instance = load_instance(given);
  if (interrupted()) return report_ending(given, interrupted_ending());
  const solve_options options = with_best_known(given, instance);
  solve_run_request request = request_from(options, instance);
  request.interrupt = interrupt;
  if (interrupted()) return report_ending(given, interrupted_ending());
  new_output_folder out_folder(options.out_folder);  // removed again if the command is refused
  check_output_paths(options);  // every check before the first output is touched
  const output_lock lock(options.out_folder);
  out_folder.keep();
  interrupts_end_setup(nullptr);  // from here an interrupt keeps what the runs find
  // Without --quiet standard output is exactly cvrp's, so the rule is told here.
  if (!options.quiet)
    std::fprintf(stderr, "cvrp-solve: distances: %s\n", instance.distance_rule.c_str());
  if (options.started_ms) request.setup_ms = elapsed_ms(*options.started_ms, read_clock());
  const std::optional<start_in_sol_file> start = start_in_sol(options, instance, request);
  return options.runs ? several_runs(options, instance, request, start)
                      : one_run(options, instance, request, start);
}

}  // namespace cvrp::solve
