/*
 * Ends a run in one of two ways, chosen by its context: a run_failure is thrown when the context
 * asks for raising, otherwise, a null context included, the message is printed and the process
 * exits with status 1. Messages without a path go through one common function; output file
 * failures also carry the path and the system's reason.
 */
#include "data/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/formatted.h"

namespace cvrp {

namespace {

std::string located(const std::string& file, int64_t line, const std::string& problem) {
  if (file.empty()) return problem;
  if (line == 0) return file + ": " + problem;
  return file + ":" + std::to_string(line) + ": " + problem;
}

[[noreturn]] void fail(const run_context* ctx, const std::string& message) {
  if (ctx != nullptr && ctx->given.failures == failure_mode::raise) throw run_failure(message);
  std::fputs(message.c_str(), stdout);
  // std::exit flushes the open stdio streams but does not unwind the stack, so destructors of the
  // callers' locals do not run.
  std::exit(1);
}

}  // namespace

// The base class is initialized before the members, so located() reads file and problem before
// they are moved from.
run_failure::run_failure(std::string file, int64_t line, std::string problem)
    : std::runtime_error(located(file, line, problem)),
      file_(std::move(file)),
      line_(line),
      problem_(std::move(problem)) {}

void fatal_error(const char* message, const run_context* ctx) {
  fail(ctx, std::string("\n ****** ") + message + " ******\n... Saindo do sistema ...\n");
}

void fatal_exit(const run_context* ctx, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = formatted_v(format, args);
  va_end(args);
  fail(ctx, message);
}

void fatal_file(const run_context* ctx, const char* name, const std::string& path, file_step step,
                int error) {
  const bool raise = ctx != nullptr && ctx->given.failures == failure_mode::raise;
  // Copied at once, since a later strerror call may overwrite the text it returned.
  const std::string reason = std::strerror(error);
  if (step == file_step::open) {
    if (raise) throw run_failure(path, 0, "cannot be opened: " + reason);
    if (!raise)
      std::fprintf(stderr, "cvrp: %s: cannot be opened: %s\n", path.c_str(), reason.c_str());
    fatal_exit(ctx, "O arquivo %s nao pode ser aberto", name);
  }
  if (raise) throw run_failure(path, 0, "cannot be written: " + reason);
  std::fprintf(stderr, "cvrp: %s: cannot be written: %s\n", path.c_str(), reason.c_str());
  fatal_exit(ctx, "O arquivo %s nao pode ser gravado", name);
}

}  // namespace cvrp
