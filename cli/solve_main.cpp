// cvrp-solve: the solver of cvrp on any instance, its settings from the
// command line.
#include <cstdio>
#include <new>
#include <string>

#include "cli/solve_cli.h"
#include "data/fatal.h"
#include "solve/program.h"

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
  solve_options options;
  if (const int status = parse_command_line(argc, argv, options); status >= 0) return status;
  try {
    return solve_program(options);
  } catch (const run_failure& e) {
    return report_failure(e.what());
  } catch (const std::bad_alloc&) {
    return report_failure("cvrp-solve: not enough memory for the instance");
  }
}
