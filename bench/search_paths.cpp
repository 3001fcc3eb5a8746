// search_paths reference|fast: the built-in program (cvrp) with the chosen
// evaluation path, in the working directory, for comparing what each path
// reaches in the same time budget.
#include <cstdio>
#include <cstring>

#include "data/output_files.h"
#include "driver/run.h"

using namespace cvrp;

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "reference") != 0 && std::strcmp(argv[1], "fast") != 0)) {
    std::fprintf(stderr, "usage: search_paths reference|fast\n");
    return 2;
  }
  const run_settings settings;
  const run_context process;
  reset_file(results_file, &process);
  for (int32_t run = settings.first_run; run <= settings.last_run; ++run) {
    run_context ctx;
    ctx.set.reference_evaluation = std::strcmp(argv[1], "reference") == 0;
    perform_run(settings, run, {}, ctx);
  }
  return 0;
}
