#include "data/output_files.h"

#include "data/fatal.h"

std::string output_path(const char* name, const run_context* ctx) {
  if (ctx == nullptr || ctx->folder.empty()) return name;
  return ctx->folder + "/" + name;
}

std::FILE* open_output_or_exit(const char* name, const char* mode, const run_context* ctx) {
  std::FILE* file = std::fopen(output_path(name, ctx).c_str(), mode);
  if (file == nullptr) fatal_exit(ctx, "O arquivo %s nao pode ser aberto", name);
  return file;
}

void reset_file(const char* name, const run_context* ctx) {
  std::fclose(open_output_or_exit(name, "w", ctx));
}

void append_progress(const char* name, float seconds, float value, const int32_t* counter,
                     const run_context* ctx) {
  std::FILE* file = open_output_or_exit(name, "a+", ctx);
  std::fprintf(file, "%4.2f\t  %4.2f\t  %5d\n", static_cast<double>(seconds),
               static_cast<double>(value), *counter);
  std::fclose(file);
}

void append_progress(const char* name, float seconds, float value, const int64_t* counter,
                     const run_context* ctx) {
  std::FILE* file = open_output_or_exit(name, "a+", ctx);
  std::fprintf(file, "%4.2f\t  %4.2f\t  %5lld\n", static_cast<double>(seconds),
               static_cast<double>(value), static_cast<long long>(*counter));
  std::fclose(file);
}
