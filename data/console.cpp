#include "data/console.h"

#include <cstdarg>

namespace {
// A thread that never sets its console prints where the process prints.
thread_local bool console_chosen = false;
thread_local std::FILE* console_stream = nullptr;
}  // namespace

std::FILE* console() { return console_chosen ? console_stream : stdout; }

void set_console(std::FILE* stream) {
  console_chosen = true;
  console_stream = stream;
}

void console_print(const char* format, ...) {
  std::FILE* stream = console();
  if (stream == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
}
