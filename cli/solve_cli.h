// cvrp-solve's command line, read with CLI11.
#pragma once

#include "solve/setup/options.h"

namespace cvrp::solve {

// The exit status of a usage error: an unknown option, a bad value, a
// missing or superfluous one.
constexpr int usage_error_status = 2;

// Reads argv into `options`.  Returns -1 when the run should go ahead;
// otherwise the exit status, with the message already printed: 0 after
// --help (on standard output), usage_error_status after a usage error (the
// message and a usage line on standard error).
int parse_command_line(int argc, const char* const* argv, solve_options& options);

}  // namespace cvrp::solve
