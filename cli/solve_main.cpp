// cvrp-solve: the solver of cvrp on any instance, its settings from the
// command line.
#include <cstdio>
#include <new>
#include <string>

#include "cli/solve_cli.h"
#include "data/clock.h"
#include "data/fatal.h"
#include "data/interrupt.h"
#include "driver/run.h"
#include "solve/program/program.h"

using namespace cvrp;
using namespace cvrp::solve;

namespace {

// Every failure of the front end and of its runs ends here: its message on
// standard error (standard output stays that of cvrp, or the summary), one
// line end after it, and exit status 1.
int report_failure(const std::string& message) {
  std::fflush(stdout);
  std::fputs(message.c_str(), stderr);
  if (message.empty() || message.back() != '\n') std::fputc('\n', stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  open_missing_standard_descriptors();
  install_interrupt_handlers();
  solve_options options;
  options.started_ms = read_clock();  // ils's budgets count from here, as a stopwatch does
  options.setup_notes = true;
  if (const int status = parse_command_line(argc, argv, options); status >= 0) return status;
  try {
    interrupts_end_setup("cvrp-solve");  // until the first output is touched
    const int status = solve_program(options, interrupt_flag());
    // Standard output is the summary: a failure to write it is a failure
    // (one already found was said where it was found).
    if (std::ferror(stdout) == 0 && finish_standard_output("cvrp-solve") != 0 && status < 128)
      return 1;
    return status;
  } catch (const run_failure& e) {
    return report_failure(e.what());
  } catch (const std::bad_alloc&) {
    return report_failure("cvrp-solve: not enough memory for the instance");
  }
}
