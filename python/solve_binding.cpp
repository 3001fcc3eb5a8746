#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/fatal.h"
#include "data/output_files.h"
#include "python/arguments.h"
#include "python/background_run.h"
#include "python/docstrings.h"
#include "python/py_instance.h"
#include "python/result.h"
#include "python/temp_folder.h"
#include "solve/formats/text_file.h"
#include "solve/runs/many_runs.h"
#include "solve/runs/output_folders.h"
#include "solve/runs/run_request.h"

namespace py = pybind11;

namespace cvrp::python {

namespace {

// How long the calling thread waits, the GIL released, before it looks at
// signals and new bests again: Ctrl-C is seen within this, and the search
// itself never waits for Python.
constexpr std::chrono::milliseconds wait_slice{25};

// The keyword arguments that solve() and solve_many() share, as given.
struct call_arguments {
  py::object time, method, vehicles, penalty, initial, deadline, max_cycles, max_restarts,
      max_iterations, annealing_share;
  bool classic = false;
};

[[noreturn]] void refuse(const std::string& message) { raise_as(PyExc_ValueError, message); }

// The options of cvrp-solve that the arguments give; what is None keeps
// cvrp-solve's default.  The ranges are the command line's.
solve::solve_options options_from(const py_instance& instance, const call_arguments& a) {
  solve::solve_options o;
  o.instance = instance.data->path;
  o.quiet = true;
  o.classic = a.classic;
  o.method = solve::default_method(a.classic);  // as the command line chooses it
  if (!a.method.is_none()) {
    if (!PyUnicode_Check(a.method.ptr())) refuse_type(a.method, "method", "a str");
    const std::string name = a.method.cast<std::string>();
    const auto number = solve::method_number(name);
    if (!number)
      refuse("unknown method '" + name + "' (methods: " + solve::method_names(", ") + ")");
    o.method = *number;
  }
  if (!a.time.is_none()) o.time_budget = static_cast<float>(number_in(a.time, "time", 0, 2e6));
  if (!a.annealing_share.is_none())
    o.annealing_share = number_in(a.annealing_share, "annealing_share", 0, 1);
  if (is_word(a.deadline, "none"))
    o.deadline = solve::solve_options::no_deadline;
  else if (!a.deadline.is_none())
    o.deadline = number_in(a.deadline, "deadline", 0, 2e6, "a number or 'none'");
  if (!a.max_cycles.is_none()) o.max_cycles = integer_in(a.max_cycles, "max_cycles", 1, INT64_MAX);
  if (!a.max_restarts.is_none())
    o.max_restarts = integer_in(a.max_restarts, "max_restarts", 1, INT64_MAX);
  if (!a.max_iterations.is_none())
    o.max_iterations = integer_in(a.max_iterations, "max_iterations", 1, INT64_MAX);
  if (is_word(a.vehicles, "min"))
    o.vehicles_min = true;
  else if (!a.vehicles.is_none())
    o.vehicles = static_cast<int32_t>(
        integer_in(a.vehicles, "vehicles", 1, solve::largest_dimension, "an integer or 'min'"));
  if (!a.penalty.is_none() && !is_word(a.penalty, "auto"))
    o.penalty = static_cast<int32_t>(
        integer_in(a.penalty, "penalty", 1, INT32_MAX, "an integer or 'auto'"));
  if (!a.initial.is_none()) o.initial_file = path_text(a.initial, "initial");
  return o;
}

// The request, with the milliseconds it took to make (the neighbour lists,
// a matrix for a method that reads one), which ils's budget counts.
solve::solve_run_request request_of(const solve::solve_options& options,
                                    const py_instance& instance) {
  try {
    const int32_t start = read_clock();
    solve::check_limits_taken(*instance.data, options);
    solve::solve_run_request request =
        solve::request_from(options, instance.for_method(options.method));
    request.setup_ms = elapsed_ms(start, read_clock());
    return request;
  } catch (const run_failure& e) {
    // A start file that is not there, as read() tells a missing instance.
    std::error_code error;
    const bool missing = !options.initial_file.empty() && e.file() == options.initial_file &&
                         !std::filesystem::exists(options.initial_file, error);
    raise_as(missing ? PyExc_FileNotFoundError : PyExc_ValueError, e.what());
  }
}

// Of `folder` and the folders above it, the nearest that exists is a file:
// no folder can be made there.
bool under_a_file(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
    if (std::filesystem::exists(p, error)) return !std::filesystem::is_directory(p, error);
    if (p == p.parent_path()) break;
  }
  return false;
}

// Runs `prepare`, which makes the output folder `folder` ready for the runs'
// files, or raises: NotADirectoryError where a file stands in the folder's
// way, OSError for any other failure, with the front end's message.
void prepare_folder(const std::string& folder, const std::function<void()>& prepare) {
  try {
    prepare();
  } catch (const run_failure& e) {
    raise_as(under_a_file(folder) ? PyExc_NotADirectoryError : PyExc_OSError, e.what());
  }
}

// Waits for `work`, reporting new bests to `progress` (None: nobody) and
// seeing signals between slices.  A Python error (a signal's, or the
// callback's) asks the run to stop through `stop`, waits for its end, and
// is rethrown with `attach` given the chance to add the best so far to it.
void wait_for(background_run& work, std::atomic<bool>& stop,
              const std::function<std::optional<float>()>& best, const py::object& progress,
              const std::function<void(py::error_already_set&)>& attach) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<float> reported;
  try {
    for (bool done = false; !done;) {
      {
        const py::gil_scoped_release release;
        done = work.wait(wait_slice);
      }
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (progress.is_none()) continue;
      const std::optional<float> now = best();
      if (!now || (reported && *now >= *reported)) continue;
      reported = now;
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      progress(elapsed.count(), static_cast<double>(*now));
    }
  } catch (py::error_already_set& e) {
    stop.store(true);
    {
      const py::gil_scoped_release release;
      try {
        work.finish();
      } catch (...) {  // the Python error is the one to tell
      }
    }
    attach(e);
    throw;
  }
  const py::gil_scoped_release release;
  work.finish();
}

// The best so far, for the exception that ended a solve early, and for
// cvrp.last_result.
void attach_to(py::error_already_set& e, const char* name, const py::object& value) {
  py::setattr(py::module_::import("cvrp._cvrp"), "last_result", value);
  if (PyObject_SetAttrString(e.value().ptr(), name, value.ptr()) != 0) PyErr_Clear();
}

// The folder of the run's files: `out` (made when missing, an earlier
// run's files removed), or a private one removed afterwards.
std::string folder_for(const py::object& out, std::optional<temp_folder>& temp) {
  if (out.is_none()) {
    temp.emplace();
    return temp->path();
  }
  return path_text(out, "out");
}

py_result solve_one(const py_instance& instance, const call_arguments& args, py::object seed,
                    py::object run, const py::object& progress, const py::object& out) {
  solve::solve_options options = options_from(instance, args);
  if (!seed.is_none() && !run.is_none()) refuse("seed= and run= exclude each other");
  if (!seed.is_none())
    options.seed = static_cast<uint32_t>(integer_in(seed, "seed", 0, 4294967295));
  if (!run.is_none()) options.run = static_cast<int32_t>(integer_in(run, "run", 0, 2147483));
  solve::solve_run_request request = request_of(options, instance);
  std::optional<temp_folder> temp;
  request.folder = folder_for(out, temp);
  run_context files;
  files.given.folder = request.folder;
  files.given.failures = failure_mode::raise;
  prepare_folder(request.folder, [&] {
    if (!out.is_none()) {
      solve::make_output_folder(request.folder);
      solve::remove_earlier_outputs(request.folder);
    }
    reset_file(results_file, &files);
  });

  std::atomic<bool> stop{false};
  search_progress published;
  request.interrupt = &stop;
  request.progress = &published;
  std::optional<solve::solve_run_result> done;
  const auto result = [&] {
    return result_of(instance.for_method(request.settings.method), request, *done, request.run,
                     request.folder);
  };
  background_run work([&] {
    done = solve::perform_solve_run(instance.for_method(request.settings.method), request);
  });
  wait_for(
      work, stop,
      [&]() -> std::optional<float> {
        if (published.phase.load(std::memory_order_relaxed) == search_phase::none) return {};
        return published.fomin.load(std::memory_order_relaxed);
      },
      progress,
      [&](py::error_already_set& e) {
        if (done) attach_to(e, "result", py::cast(result()));
      });
  return result();
}

solve::run_range range_of(const py::object& runs) {
  std::vector<int64_t> numbers;
  for (const py::handle number : runs)
    numbers.push_back(integer_in(py::reinterpret_borrow<py::object>(number), "runs", 0, 2147483));
  if (numbers.empty()) refuse("runs= is empty");
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] != numbers[i - 1] + 1)
      refuse("runs= must be consecutive run numbers, as range(A, B + 1) gives them");
  return {static_cast<int32_t>(numbers.front()), static_cast<int32_t>(numbers.back())};
}

std::vector<py_result> solve_many(const py_instance& instance, const py::object& runs,
                                  const py::object& jobs, const call_arguments& args,
                                  const py::object& progress, const py::object& out) {
  solve::runs_request request;
  request.base = request_of(options_from(instance, args), instance);
  request.runs = range_of(runs);
  request.jobs = static_cast<int32_t>(integer_in(jobs, "jobs", 1, 4096));
  request.quiet = true;
  std::optional<temp_folder> temp;
  request.out_folder = folder_for(out, temp);
  prepare_folder(request.out_folder,
                 [&] { solve::prepare_run_folders(request.out_folder, request.runs); });

  std::atomic<bool> stop{false};
  request.base.interrupt = &stop;
  const int32_t count = request.runs.last - request.runs.first + 1;
  solve::runs_progress published(count);
  std::optional<std::vector<solve::solve_run_result>> done;
  const auto results = [&] {
    std::vector<py_result> list;
    for (size_t i = 0; i < done->size(); ++i) {
      const int32_t number = request.runs.first + static_cast<int32_t>(i);
      list.push_back(result_of(instance.for_method(request.base.settings.method), request.base,
                               (*done)[i], number, solve::run_folder(request.out_folder, number)));
    }
    return list;
  };
  std::optional<std::string> failure;
  background_run work([&] {
    solve::runs_outcome outcome = solve::perform_solve_runs(
        instance.for_method(request.base.settings.method), request, &published);
    done = std::move(outcome.results);
    failure = std::move(outcome.failure);  // raised below, with the runs that ended
  });
  wait_for(
      work, stop,
      [&]() -> std::optional<float> {
        std::optional<float> best;
        for (int32_t i = 0; i < count; ++i) {
          const search_progress& p = published.runs[static_cast<size_t>(i)];
          if (p.phase.load(std::memory_order_relaxed) == search_phase::none) continue;
          const float f = p.fomin.load(std::memory_order_relaxed);
          if (!best || f < *best) best = f;
        }
        return best;
      },
      progress,
      [&](py::error_already_set& e) {
        if (done) attach_to(e, "results", py::cast(results()));
      });
  // A failed run: the runs that ended are kept on the exception, as after
  // an interrupt.
  if (failure) {
    PyErr_SetString(PyExc_RuntimeError, failure->c_str());
    py::error_already_set e;
    if (done) attach_to(e, "results", py::cast(results()));
    throw e;
  }
  return results();
}

std::string result_repr(const py_result& r) {
  char text[160];
  std::snprintf(text, sizeof text,
                "<cvrp.Result distance %.10g, objective %.10g, %s, %d trucks, %.3f s>", r.distance,
                r.objective, r.feasible ? "feasible" : "infeasible", r.trucks, r.seconds);
  return text;
}

py::dict settings_dict(const py_result& r) {
  const run_settings_used& s = r.settings;
  py::dict d;
  d["method"] = s.method;
  d["time"] = s.time;
  d["seed"] = s.seed;
  d["run"] = s.run;
  d["max_cycles"] = s.max_cycles > 0 ? py::object(py::int_(s.max_cycles)) : py::none();
  d["max_restarts"] = s.max_restarts > 0 ? py::object(py::int_(s.max_restarts)) : py::none();
  d["max_iterations"] = s.max_iterations > 0 ? py::object(py::int_(s.max_iterations)) : py::none();
  d["vehicles"] = s.routes;
  d["penalty"] = s.penalty;
  d["classic"] = s.classic;
  d["deadline"] = s.deadline < 0 ? py::none() : py::object(py::float_(s.deadline));
  d["initial"] = s.start.empty() ? py::none() : py::object(py::str(s.start));
  return d;
}

void write_sol(const py_result& r, const std::filesystem::path& path) {
  try {
    solve::write_text_file(path.string(), sol_text(r));
  } catch (const run_failure& e) {
    raise_as(PyExc_OSError, e.what());
  }
}

}  // namespace

void bind_solve(py::module_& m) {
  py::class_<py_result>(m, "Result", docs::result)
      .def_readonly("routes", &py_result::routes, "the non-empty routes, customers 1..n")
      .def_readonly("distance", &py_result::distance, "the routes' length summed in double")
      .def_readonly("objective", &py_result::objective,
                    "the searches' single-precision objective (a float32 value)")
      .def_readonly("feasible", &py_result::feasible,
                    "no truck above capacity, no route above the duration limit")
      .def_readonly("excess", &py_result::excess, "load above capacity, 0 when within it")
      .def_readonly("duration_excess", &py_result::duration_excess,
                    "the routes' durations above the limit, summed; 0 when within it")
      .def_readonly("trucks", &py_result::trucks, "routes used")
      .def_readonly("min_trucks", &py_result::min_trucks, "the fewest the demands need")
      .def_readonly("seconds", &py_result::seconds, "of the whole run")
      .def_readonly("time_to_best", &py_result::time_to_best, "seconds to the best solution")
      .def_readonly("history", &py_result::history,
                    "(seconds, objective) of each new best, in time order, as the logs give them")
      .def_readonly("moves", &py_result::moves, "annealing moves tried")
      .def_readonly("cycles", &py_result::cycles, "cooling cycles")
      .def_readonly("iterations", &py_result::iterations, "tabu search iterations")
      .def_readonly("restarts", &py_result::restarts, "tabu search restarts")
      .def_readonly("interrupted", &py_result::interrupted, "Ctrl-C ended the run early")
      .def_readonly("deadline_reached", &py_result::deadline_reached, "the deadline ended it")
      .def_property_readonly("settings", &settings_dict, "the settings the run used")
      .def_property_readonly(
          "seed", [](const py_result& r) { return r.settings.seed; }, "the generator's seed")
      .def("write_sol", &write_sol, py::arg("path"), docs::write_sol)
      .def("__repr__", &result_repr);

  m.attr("last_result") = py::none();
  m.def(
      "solve",
      [](const py_instance& instance, py::object time, py::object seed, py::object run,
         py::object method, py::object vehicles, py::object penalty, py::object initial,
         py::object deadline, py::object max_cycles, py::object max_restarts,
         py::object max_iterations, py::object annealing_share, bool classic, py::object progress,
         py::object out) {
        const call_arguments a{time,           method,          vehicles,   penalty,
                               initial,        deadline,        max_cycles, max_restarts,
                               max_iterations, annealing_share, classic};
        return solve_one(instance, a, seed, run, progress, out);
      },
      py::arg("instance"), py::kw_only(), py::arg("time") = py::none(),
      py::arg("seed") = py::none(), py::arg("run") = py::none(), py::arg("method") = py::none(),
      py::arg("vehicles") = py::none(), py::arg("penalty") = py::none(),
      py::arg("initial") = py::none(), py::arg("deadline") = py::none(),
      py::arg("max_cycles") = py::none(), py::arg("max_restarts") = py::none(),
      py::arg("max_iterations") = py::none(), py::arg("annealing_share") = py::none(),
      py::arg("classic") = false, py::arg("progress") = py::none(), py::arg("out") = py::none(),
      docs::solve);
  m.def(
      "solve_many",
      [](const py_instance& instance, py::object runs, py::object jobs, py::object time,
         py::object method, py::object vehicles, py::object penalty, py::object initial,
         py::object deadline, py::object max_cycles, py::object max_restarts,
         py::object max_iterations, py::object annealing_share, bool classic, py::object progress,
         py::object out) {
        const call_arguments a{time,           method,          vehicles,   penalty,
                               initial,        deadline,        max_cycles, max_restarts,
                               max_iterations, annealing_share, classic};
        return solve_many(instance, runs, jobs, a, progress, out);
      },
      py::arg("instance"), py::arg("runs") = py::module_::import("builtins").attr("range")(1, 11),
      py::arg("jobs") = 4, py::kw_only(), py::arg("time") = py::none(),
      py::arg("method") = py::none(), py::arg("vehicles") = py::none(),
      py::arg("penalty") = py::none(), py::arg("initial") = py::none(),
      py::arg("deadline") = py::none(), py::arg("max_cycles") = py::none(),
      py::arg("max_restarts") = py::none(), py::arg("max_iterations") = py::none(),
      py::arg("annealing_share") = py::none(), py::arg("classic") = false,
      py::arg("progress") = py::none(), py::arg("out") = py::none(), docs::solve_many);
}

}  // namespace cvrp::python
