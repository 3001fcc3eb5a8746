#include "solve/program/many_instances.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "data/clock.h"
#include "data/fatal.h"
#include "data/interrupt.h"
#include "data/output_files.h"
#include "solve/formats/best_known.h"
#include "solve/formats/sol_file.h"
#include "solve/formats/text_file.h"
#include "solve/outputs/instance_table.h"
#include "solve/outputs/json_output.h"
#include "solve/outputs/run_ending.h"
#include "solve/outputs/summary.h"
#include "solve/program/output_paths.h"
#include "solve/runs/many_runs.h"
#include "solve/runs/output_folders.h"
#include "solve/runs/scheduler.h"

namespace cvrp::solve {

namespace {

// One instance of the command: what it is, its request and where its files
// go.
struct instance_job {
  solve_instance instance;
  solve_run_request request;
  std::optional<double> best_known;
  std::string folder;
};

// The instance x run tasks on the --jobs threads, instance-major: the runs
// of the first instance are taken first.  Each instance's resultados.dat
// gets its lines in run order.
schedule_outcome perform_all(const std::vector<instance_job>& jobs, const solve_options& options,
                             const std::atomic<bool>* interrupt) {
  const int64_t per_instance = options.runs->last - options.runs->first + 1;
  schedule_request schedule;
  schedule.count = per_instance * static_cast<int64_t>(jobs.size());
  schedule.group_size = per_instance;
  schedule.jobs = options.jobs;
  schedule.quiet = options.quiet;
  schedule.interrupt = interrupt;
  const auto run_of = [&](int64_t index) {
    return options.runs->first + static_cast<int32_t>(index % per_instance);
  };
  schedule.task = [&](int64_t index) {
    const instance_job& job = jobs[static_cast<size_t>(index / per_instance)];
    const int32_t run = run_of(index);
    return run_task{&job.instance, &job.request, run, run_folder(job.folder, run),
                    job.instance.name + " run " + std::to_string(run)};
  };
  schedule.in_order = [&](int64_t index, const solve_run_result& result) {
    run_context out;
    out.given.folder = jobs[static_cast<size_t>(index / per_instance)].folder;
    out.given.failures = failure_mode::raise;
    append_results_line(run_of(index), result.outcome.fomin, result.outcome.seconds, &out);
  };
  return run_schedule(schedule);
}

// A folder name from an instance's file name: its stem, or for "." and ".."
// the name of the folder they are; every ASCII byte but letters, digits,
// '-', '_', '+' and '.' made '_' (UTF-8 stays), and no leading dot, so that
// the folder stays inside --out and is visible.
std::string safe_folder_name(const std::string& path) {
  std::filesystem::path p(path);
  if (p.filename().empty()) p = p.parent_path();  // a folder instance with a trailing '/'
  std::error_code error;
  std::string stem = p.filename() == "." || p.filename() == ".."
                         ? std::filesystem::weakly_canonical(p, error).filename().string()
                         : p.stem().string();
  for (char& c : stem) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && !std::isalnum(byte) && c != '-' && c != '_' && c != '+' && c != '.') c = '_';
  }
  if (!stem.empty() && stem[0] == '.') stem[0] = '_';
  return stem.empty() ? std::string("instance") : stem;
}

bool interrupted(const std::atomic<bool>* interrupt) {
  return interrupt != nullptr && interrupt->load();
}

void write_or_note(const std::string& path, const std::string& text, run_ending& ending) {
  try {
    write_text_file(path, text);
  } catch (const run_failure& e) {
    add_failure(ending, e.what());
  }
}

}  // namespace

std::vector<std::string> instance_folders(const std::vector<std::string>& paths,
                                          const std::string& out_folder) {
  std::vector<std::string> folders;
  std::set<std::string> taken;
  for (const std::string& path : paths) {
    const std::string stem = safe_folder_name(path);
    std::string name = stem;
    for (int32_t k = 2; !taken.insert(name).second; ++k) name = stem + "-" + std::to_string(k);
    folders.push_back(out_folder.empty() ? name : out_folder + "/" + name);
  }
  return folders;
}

int solve_many_instances(const solve_options& options, const std::atomic<bool>* interrupt) {
  if (!options.table_file.empty()) {
    // Fails before the runs, not after them, when the table could not be written.
    check_text_file_writable(options.table_file);
  }
  if (!options.json_file.empty() && options.json_file != "-")
    check_text_file_writable(options.json_file);
  check_no_input_is_written(options);
  const std::vector<std::string> folders = instance_folders(options.instances, options.out_folder);
  std::vector<instance_job> jobs(options.instances.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    solve_options one = options;
    one.instance = options.instances[i];
    one.out_folder = folders[i];
    instance_job& job = jobs[i];
    const int32_t loading = read_clock();
    job.instance = load_instance(one);
    job.request = request_from(one, job.instance);
    // Each instance's runs count its own reading and set-up.
    if (options.started_ms) job.request.setup_ms = elapsed_ms(loading, read_clock());
    if (options.bks_auto)
      if (const auto known = best_known_of(one.instance, job.instance.comment))
        job.best_known = known->value;
    job.folder = folders[i];
    if (interrupted(interrupt)) return report_ending(options, interrupted_ending());
  }
  new_output_folder out_folder(options.out_folder);  // removed again if the command is refused
  const output_lock lock(options.out_folder);
  out_folder.keep();
  interrupts_end_setup(nullptr);  // from here an interrupt keeps what the runs find
  for (const instance_job& job : jobs) prepare_run_folders(job.folder, *options.runs);
  if (!options.quiet)
    for (const instance_job& job : jobs)
      std::fprintf(stderr, "cvrp-solve: %s: distances: %s\n", job.instance.name.c_str(),
                   job.instance.distance_rule.c_str());

  schedule_outcome outcome = perform_all(jobs, options, interrupt);

  // After an interrupt or a failure, the runs that ended with a solution;
  // an instance none of whose runs did has no line.
  std::vector<instance_row> rows;
  std::vector<std::vector<solve_run_result>> done_of(jobs.size());
  std::vector<json_instance> documents;
  std::vector<std::pair<std::string, std::string>> best_solutions;  // path, text
  run_ending ending;
  ending.failure = outcome.failure.value_or("");
  const size_t per_instance = static_cast<size_t>(options.runs->last - options.runs->first + 1);
  for (size_t j = 0; j < jobs.size(); ++j) {
    const instance_job& job = jobs[j];
    std::vector<solve_run_result>& done = done_of[j];
    for (size_t i = j * per_instance; i < (j + 1) * per_instance; ++i)
      if (outcome.finished[i]) done.push_back(std::move(outcome.results[i]));
    if (done.empty()) continue;
    documents.push_back(
        {&job.instance, &job.request, job.best_known, options.runs->first, options.jobs, &done});
    const solve_run_result& best = done[statistics_of(done).best];
    best_solutions.emplace_back(
        job.folder + "/best.sol",
        solution_text(best.outcome.best, best.length, job.instance.integral_distances));
    for (const solve_run_result& r : done) ending.deadline_reached |= r.deadline_reached;
    // The advice names the instance of the most overload, else of the most
    // duration above its limit.
    if (best.excess > ending.excess ||
        (best.excess == ending.excess && best.duration_excess > ending.duration_excess)) {
      ending.excess = best.excess;
      ending.duration_excess = best.duration_excess;
      ending.routes = best.outcome.routes;
      ending.routes_that_fit = routes_that_fit(job.instance, best);
    }
    rows.push_back(row_of(job.instance.name, job.instance.n, job.best_known, done));
    rows.back().limits = job.instance.limits;
  }
  if (interrupted(interrupt)) ending.interrupt_signal = interrupt_signal();
  ending.no_run = rows.empty();
  // Standard output first (the table, or the JSON there), then the files:
  // one that fails loses no other.
  if (options.json_file == "-")
    ending.console_error = write_json(options.json_file, table_json(documents, rows));
  else if (!rows.empty() && std::fputs(instance_table_text(rows).c_str(), stdout) < 0)
    ending.console_error = errno != 0 ? errno : EIO;
  for (const auto& [path, text] : best_solutions) write_or_note(path, text, ending);
  if (!options.table_file.empty())
    write_or_note(options.table_file, instance_table_csv(rows), ending);
  if (!options.json_file.empty() && options.json_file != "-")
    write_or_note(options.json_file, table_json(documents, rows), ending);
  return report_ending(options, ending);
}

}  // namespace cvrp::solve
