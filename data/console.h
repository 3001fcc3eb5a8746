// The console: where a run prints its progress lines and its report, the
// stream of its context (standard output in the built-in program; a file of
// its own, or nothing for a quiet run, in a front end), so that runs on
// several threads never mix their lines.
//
// Every line a run prints keeps its Portuguese words byte for byte, without
// accents, with its blanks and number formats: stored outputs of earlier
// runs, and the scripts that read them, compare the lines as they stand.
#pragma once

#include <cstdio>

#include "data/run_context.h"

namespace cvrp {

// printf to the run's console; nothing when it has none.
[[gnu::format(printf, 2, 3)]] void console_print(run_context& ctx, const char* format, ...);

}  // namespace cvrp
