#include "data/console.h"

#include <cstdarg>

void console_print(const run_context& ctx, const char* format, ...) {
  if (ctx.console == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(ctx.console, format, args);
  va_end(args);
}
