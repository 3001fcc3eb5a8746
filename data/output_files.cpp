/*
 * Opens, writes and closes the run's output files, with each failure sent to fatal_file under the
 * file's name and its path. A stream from open_output_or_exit is never null and goes back through
 * close_output_or_exit, which settles whether the writes succeeded. No file stays open between two
 * progress lines.
 */
#include "data/output_files.h"

#include <cerrno>

#include "data/fatal.h"

namespace cvrp {

std::string output_path(const char* name, const run_context* ctx) {
  // With folder "out", the name "fo_SA.out" becomes "out/fo_SA.out".
  if (ctx == nullptr || ctx->given.folder.empty()) return name;
  return ctx->given.folder + "/" + name;
}

std::FILE* open_output_or_exit(const char* name, const char* mode, const run_context* ctx) {
  const std::string path = output_path(name, ctx);
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) fatal_file(ctx, name, path, file_step::open, errno);
  return file;
}

void close_output_or_exit(std::FILE* file, const char* name, bool written, const run_context* ctx) {
  // errno of the failed write when only the write failed; the close's own
  // otherwise (a full disk shows there, when the buffer goes out).
  int error = errno;
  // ferror also catches an earlier failed write whose result was not checked. It must be asked
  // before fclose, after which the stream is no longer valid.
  written = written && std::ferror(file) == 0;
  // Cleared so that a failing close cannot pick up a stale reason; if it sets none, error becomes
  // 0 and EIO is reported below.
  errno = 0;
  if (std::fclose(file) != 0) {
    error = errno;
    written = false;
  }
  if (!written)
    fatal_file(ctx, name, output_path(name, ctx), file_step::write, error != 0 ? error : EIO);
}

void reset_file(const char* name, const run_context* ctx) {
  // Mode "w" does the emptying; nothing is written here, hence true.
  close_output_or_exit(open_output_or_exit(name, "w", ctx), name, true, ctx);
}

void append_progress(const char* name, float seconds, float value, const int32_t* counter,
                     const run_context* ctx) {
  // Append mode creates a missing file and puts each write at the end, keeping earlier lines.
  std::FILE* file = open_output_or_exit(name, "a+", ctx);
  // Seconds 1.5, value 20 and counter 7 give "1.50", "20.00" and "    7", the counter padded to
  // five places.
  const bool written = std::fprintf(file, "%4.2f\t  %4.2f\t  %5d\n", static_cast<double>(seconds),
                                    static_cast<double>(value), *counter) >= 0;
  close_output_or_exit(file, name, written, ctx);
}

void append_progress(const char* name, float seconds, float value, const int64_t* counter,
                     const run_context* ctx) {
  std::FILE* file = open_output_or_exit(name, "a+", ctx);
  const bool written =
      std::fprintf(file, "%4.2f\t  %4.2f\t  %5lld\n", static_cast<double>(seconds),
                   static_cast<double>(value), static_cast<long long>(*counter)) >= 0;
  close_output_or_exit(file, name, written, ctx);
}

}  // namespace cvrp
