// cvrp_bench: runs the benchmarks and, after Google Benchmark's table, the
// ratio of the median times of each reference/fast pair.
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
    for (const auto& [family, paths] : medians_) {
      const auto reference = paths.find("reference");
      const auto fast = paths.find("fast");
      if (reference == paths.end() || fast == paths.end() || fast->second <= 0.0) continue;
      std::printf("%-10s median time, reference / fast: %6.1fx\n", family.c_str(),
                  reference->second / fast->second);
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
