/*
 * Carries out one call of the solver, from options to exit code. solve_program loads the instance,
 * builds the request and checks the output folders before any search begins, then hands over to a
 * single run or a range of runs. Both of these paths go the same way: search with an optional
 * progress display, take the display down, write the solution file, print the summary, draw the
 * pictures. The result is 1 when the pictures fail and 0 otherwise; a folder that cannot be
 * written raises run_failure instead.
 */
#include "solve/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/fatal.h"
#include "data/output_files.h"
#include "solve/text_file.h"
#include "solve/instance.h"
#include "solve/pictures.h"
#include "solve/progress_display.h"
#include "solve/run_request.h"
#include "solve/sol_file.h"
#include "solve/many_runs.h"
#include "solve/summary.h"

namespace {

// Fails before the run, not after it, when a file of the end (the .sol
// file, the pictures) could not be made in its folder.
void check_writable_folder(const std::string& path, const char* what) {
  // An empty path means that the file was not asked for.
  if (path.empty()) return;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as a.sol has no parent and goes to the current folder.
  const std::string folder = parent.empty() ? "." : parent.string();
  if (::access(folder.c_str(), W_OK) != 0)
    throw run_failure(what, 0, "cannot be written: " + folder + ": " + std::strerror(errno));
}

std::string run_label(const solve_run_request& request, const run_outcome& o) {
  // With a seed in the request the run number is left out of the label.
  if (request.seed) return "seed " + std::to_string(o.seed);
  return "run " + std::to_string(request.run) + " (seed " + std::to_string(o.seed) + ")";
}

// The progress line is drawn only for a quiet run on a terminal.
bool shows_progress(const solve_options& options) { return options.quiet && ::isatty(STDERR_FILENO); }

int one_run(const solve_options& options, const solve_instance& instance, solve_run_request request) {
  run_context out;
  out.folder = options.out_folder;
  out.failures = failure_mode::raise;
  reset_file(results_file, &out);

  // Declared before the display that reads it, so it is destroyed after it, also when the run
  // throws.
  search_progress progress;
  std::unique_ptr<progress_display> display;
  if (shows_progress(options)) {
    request.progress = &progress;
    display = std::make_unique<progress_display>(single_run_text(progress, request.settings.time_budget), stderr);
  }
  const solve_run_result result = perform_solve_run(instance, request);
  // Ends the display before the summary is printed, as both may go to the same terminal. Without a
  // display this does nothing.
  display.reset();

  if (!options.sol_file.empty())
    write_text_file(options.sol_file,
                    solution_text(result.outcome.best, result.length, instance.integral_distances));
  if (options.quiet) std::fputs(solve_summary(instance, request, result, options.best_known).c_str(), stdout);
  if (options.svg_prefix.empty()) return 0;
  // Pushes the summary out before the pictures are drawn, so it is already delivered if they fail.
  std::fflush(stdout);
  // Holds the address of `result`, which must outlive the call below. The 0 passed there is the
  // index of this only run.
  const std::vector<pictured_run> runs{{run_label(request, result.outcome), options.out_folder, &result}};
  return write_pictures(options.svg_prefix, instance, request.settings.method, runs, 0, options.best_known) ? 0 : 1;
}

int several_runs(const solve_options& options, const solve_instance& instance, const solve_run_request& base) {
  runs_request request;
  request.base = base;
  // solve_program comes here only when options.runs is set, so it can be read unchecked.
  request.runs = *options.runs;
  request.jobs = options.jobs;
  request.out_folder = options.out_folder;
  request.quiet = options.quiet;
  prepare_run_folders(request);

  // Both ends count: runs 3 to 7 are 5 runs.
  const int32_t count = request.runs.last - request.runs.first + 1;
  runs_progress progress(count);
  std::unique_ptr<progress_display> display;
  if (shows_progress(options)) display = std::make_unique<progress_display>(several_runs_text(progress), stderr);
  const std::vector<solve_run_result> results =
      perform_solve_runs(instance, request, display ? &progress : nullptr);
  display.reset();

  // An index into `results`, used for both the solution file and the pictures.
  const size_t best = statistics_of(results).best;
  if (!options.sol_file.empty())
    write_text_file(options.sol_file, solution_text(results[best].outcome.best, results[best].length,
                                                    instance.integral_distances));
  // Printed with or without --quiet, unlike the summary of a single run.
  std::fputs(runs_summary(instance, request, results, options.best_known).c_str(), stdout);
  if (options.svg_prefix.empty()) return 0;
  std::fflush(stdout);
  std::vector<pictured_run> runs;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t run = request.runs.first + i;
    // Pairs result i with run first + i, so the results must be in run order. The addresses stay
    // valid because `results` is not changed any more.
    runs.push_back({"run " + std::to_string(run), run_folder(request.out_folder, run), &results[static_cast<size_t>(i)]});
  }
  return write_pictures(options.svg_prefix, instance, base.settings.method, runs, best, options.best_known) ? 0 : 1;
}

}  // namespace

int solve_program(const solve_options& options) {
  const solve_instance instance = load_instance(options);
  const solve_run_request request = request_from(options, instance);
  make_output_folder(options.out_folder);  // first: --sol or --svg may name a file in it
  check_writable_folder(options.sol_file, options.sol_file.c_str());
  // The folder is taken from the prefix itself; the progress picture's path only names the file in
  // the message.
  if (!options.svg_prefix.empty())
    check_writable_folder(options.svg_prefix, progress_path(options.svg_prefix).c_str());
  // Without --quiet standard output is exactly cvrp's, so the rule is told here.
  if (!options.quiet) std::fprintf(stderr, "cvrp-solve: distances: %s\n", instance.distance_rule.c_str());
  return options.runs ? several_runs(options, instance, request) : one_run(options, instance, request);
}
