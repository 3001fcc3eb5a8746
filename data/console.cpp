/*
 * Prints to the stream held by the run's context and hands a failed write to note_console_failure
 * instead of returning it.
 */
#include "data/console.h"

#include <cstdarg>

namespace cvrp {

void console_print(run_context& ctx, const char* format, ...) {
  if (ctx.given.console == nullptr) return;
  va_list args;
  va_start(args, format);
  if (std::vfprintf(ctx.given.console, format, args) < 0) note_console_failure(ctx);
  va_end(args);
}

}  // namespace cvrp
