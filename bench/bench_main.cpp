// cvrp_bench: runs the benchmarks and, after Google Benchmark's table, the
// ratio of the median times of each reference/fast pair and the console's
// share of a tabu search.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The console table, and the medians kept by benchmark family and path.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // Names are "<family>/<path>"; a run without repetitions is its own median.
      const std::string name = run.run_name.function_name;
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      medians_[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto console = medians_.find("console");
    if (console != medians_.end() && console->second.count("silenced") != 0 &&
        console->second.count("file") != 0)
      std::printf("console    share of a tabu search writing to a file: %5.1f%%\n",
                  100.0 * (1.0 - console->second["silenced"] / console->second["file"]));
    for (const auto& [family, paths] : medians_) {
      const auto reference = paths.find("reference");
      if (reference == paths.end()) continue;
      for (const auto& [path, median] : paths) {
        if (path == "reference" || median <= 0.0) continue;
        std::printf("%-10s median time, reference / %s: %6.1fx\n", family.c_str(), path.c_str(),
                    reference->second / median);
      }
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
