// The fatal exits.  In the built-in program a failure is never returned: it
// prints its message on standard output and ends the process at once with
// exit status 1, through the normal exit path, so that everything already
// printed and written stays.  Nothing is freed.  A run whose context asks
// for it raises a run_failure with the same message instead.
//
// Every procedure that can fail takes the run's context with no default, so
// that a caller cannot forget it: a front end's run on a worker thread that
// fell back to the built-in way would end the whole process.  The built-in
// program passes the process's own context (failures that exit).
//
// The messages stay in Portuguese, byte for byte, and the built-in program
// prints them on standard output, not on standard error: scripts that run
// it find them there, among its other lines.
#pragma once

#include <stdexcept>
#include <string>

#include "data/run_context.h"

namespace cvrp {

// A failure of a run, or of the front end: the file it concerns ("" when
// none), the line in that file (0 when none) and the problem.  what() is
// "file:line: problem", "file: problem" or the problem alone.
class run_failure : public std::runtime_error {
 public:
  run_failure(std::string file, int64_t line, std::string problem);
  explicit run_failure(std::string problem) : run_failure("", 0, std::move(problem)) {}
  const std::string& file() const { return file_; }
  int64_t line() const { return line_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  int64_t line_;
  std::string problem_;
};

// Prints "\n ****** <message> ******\n" and "... Saindo do sistema ...\n",
// then ends the process with exit status 1 (or raises the message).
[[noreturn]] void fatal_error(const char* message, const run_context* ctx);

// Prints the formatted message as it stands and ends the process with exit
// status 1, or raises it as a run_failure when `ctx` asks for that.  Used
// for every other fatal failure.
[[noreturn, gnu::format(printf, 2, 3)]] void fatal_exit(const run_context* ctx, const char* format,
                                                        ...);

// What failed on an output file.
enum class file_step { open, write };

// A failure of the output file `name` (as the built-in program's messages
// name it), found at `path`, with the system's errno `error`.  The built-in
// way: "O arquivo <name> nao pode ser aberto" (or "... gravado" for a
// write, a flush or a close) on standard output and "cvrp: <path>: <reason>"
// on standard error, then exit status 1.  Raised: the open's message as the
// built-in program gives it, or "<path>: cannot be written: <reason>".
[[noreturn]] void fatal_file(const run_context* ctx, const char* name, const std::string& path,
                             file_step step, int error);

}  // namespace cvrp
