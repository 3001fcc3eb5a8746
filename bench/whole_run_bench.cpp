// cvrp_whole_runs FILE.vrp...: the tabu search of whole runs on VRPLIB
// instances, to its first restart, with the filtered scan and with the
// rows method (every delta summed in full), side by side; the ratio of
// their times follows the table.  Each run starts from FILE.sol beside the
// instance when there is one (its routes, as cvrp-solve --initial reads
// it), else from the built-in random placement; the distances are rounded
// as VRPLIB says.  Google Benchmark's own options come first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_state.h"
#include "data/clock.h"
#include "data/run_context.h"
#include "driver/settings.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"
#include "solve/formats/sol_file.h"
#include "solve/setup/instance.h"
#include "tabu/tabu_search.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::bench;

namespace {

struct whole_run {
  solve_instance instance;
  std::vector<int32_t> start;  // the route vector the runs start from
  int32_t m = 0;
};

int32_t routes_in(const std::string& sol) {
  std::ifstream in(sol);
  std::string line;
  int32_t routes = 0;
  while (std::getline(in, line))
    if (line.rfind("Route", 0) == 0) ++routes;
  return routes;
}

std::unique_ptr<whole_run> load_run(const std::string& path) {
  auto r = std::make_unique<whole_run>();
  solve_options options;
  options.instance = path;
  r->instance = load_instance(options);
  const solve_instance& in = r->instance;
  const int32_t least = min_trucks(in.demand.data(), in.n + 1, in.capacity);
  const std::string sol = std::filesystem::path(path).replace_extension(".sol").string();
  if (std::filesystem::exists(sol)) {
    const int32_t routes = std::max(least, routes_in(sol));
    r->start = read_initial_solution(sol, in.n, routes);
  } else {
    r->start.assign(static_cast<size_t>(in.n + least + 1), 0);
    std::vector<int32_t> best(r->start.size());
    run_context ctx;
    seed_generator(run_seed(6), ctx);
    build_initial_solution(static_cast<int32_t>(r->start.size()), r->start.data(), in.n,
                           best.data(), ctx);
  }
  r->m = static_cast<int32_t>(r->start.size());
  return r;
}

void search(benchmark::State& state, const whole_run* r, bool rows) {
  const solve_instance& in = r->instance;
  const run_settings s = settings_for(in.n, in.capacity);
  float** dist = const_cast<float**>(in.rows.data());
  const std::string folder = bench_scratch_folder();
  int64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<int32_t> current = r->start, best = r->start;
    float fo =
        objective(r->m, dist, in.capacity, s.penalty_weight, current.data(), in.demand.data());
    float fomin = fo;
    run_context ctx;
    ctx.given.console = nullptr;
    ctx.given.folder = folder;
    seed_generator(run_seed(6), ctx);
    ctx.set.max_restarts = 1;
    ctx.set.row_scan = rows;
    state.ResumeTiming();
    tabu_search(0.0f, s.no_improvement_limit, s.initial_tenure, r->m, current.data(), &fo, dist,
                in.n, s.penalty_weight, in.capacity, in.demand.data(), &fomin, best.data(),
                read_clock(), s.stall_limit, s.tenure_step, &ctx);
    iterations += ctx.report.iterations_done;
    benchmark::DoNotOptimize(fomin);
  }
  state.counters["iterations/s"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate);
}

// The table, then each instance's median time, rows over filtered.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const size_t slash = name.find('/');
      if (slash != std::string::npos)
        times_[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [instance, paths] : times_)
      if (paths.count("rows") != 0 && paths["filtered"] > 0.0)
        std::printf("%-20s time, rows / filtered: %6.1fx\n", instance.c_str(),
                    paths["rows"] / paths["filtered"]);
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: cvrp_whole_runs [benchmark options] FILE.vrp...\n");
    return 2;
  }
  std::vector<std::unique_ptr<whole_run>> runs;
  for (int k = 1; k < argc; ++k) {
    try {
      runs.push_back(load_run(argv[k]));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cvrp_whole_runs: %s\n", e.what());
      return 1;
    }
    const whole_run* r = runs.back().get();
    const std::string name = std::filesystem::path(argv[k]).stem().string();
    for (const bool rows : {false, true})
      benchmark::RegisterBenchmark((name + (rows ? "/rows" : "/filtered")).c_str(), search, r, rows)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
