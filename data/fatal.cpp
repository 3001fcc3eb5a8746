#include "data/fatal.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>

namespace {
std::atomic<std::FILE*> fatal_stream{nullptr};  // nullptr: standard output

std::FILE* stream() {
  std::FILE* chosen = fatal_stream.load();
  return chosen != nullptr ? chosen : stdout;
}
}  // namespace

void set_fatal_stream(std::FILE* chosen) { fatal_stream.store(chosen); }

void fatal_error(const char* message) {
  std::fprintf(stream(), "\n ****** %s ******\n", message);
  std::fprintf(stream(), "... Saindo do sistema ...\n");
  std::exit(1);
}

void fatal_exit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stream(), format, args);
  va_end(args);
  std::exit(1);
}
