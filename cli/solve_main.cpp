// cvrp-solve: the solver of cvrp on any instance, its settings from the
// command line.
#include <cstdio>
#include <new>

#include "cli/solve_cli.h"
#include "solve/program.h"

int main(int argc, char** argv) {
  solve_options options;
  if (const int status = parse_command_line(argc, argv, options); status >= 0) return status;
  try {
    return solve_program(options);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "cvrp-solve: not enough memory for the instance\n");
    return 1;
  }
}
