#include "data/fatal.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>

namespace {
std::atomic<std::FILE*> fatal_stream{nullptr};  // nullptr: standard output
std::atomic<fatal_handler> handler{nullptr};     // nullptr: exit at once

std::FILE* stream() {
  std::FILE* chosen = fatal_stream.load();
  return chosen != nullptr ? chosen : stdout;
}

[[noreturn]] void end_process() {
  const fatal_handler chosen = handler.load();
  if (chosen != nullptr) chosen();
  std::exit(1);
}
}  // namespace

void set_fatal_stream(std::FILE* chosen) { fatal_stream.store(chosen); }

void set_fatal_handler(fatal_handler chosen) { handler.store(chosen); }

void fatal_error(const char* message) {
  std::fprintf(stream(), "\n ****** %s ******\n", message);
  std::fprintf(stream(), "... Saindo do sistema ...\n");
  end_process();
}

void fatal_exit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stream(), format, args);
  va_end(args);
  end_process();
}
