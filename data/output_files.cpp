#include "data/output_files.h"

#include "data/fatal.h"

namespace {
thread_local std::string output_folder;
}

void set_output_folder(const std::string& folder) { output_folder = folder; }

std::string output_path(const char* name) {
  if (output_folder.empty()) return name;
  return output_folder + "/" + name;
}

std::FILE* open_output_or_exit(const char* name, const char* mode) {
  std::FILE* file = std::fopen(output_path(name).c_str(), mode);
  if (file == nullptr) fatal_exit("O arquivo %s nao pode ser aberto", name);
  return file;
}

void reset_file(const char* name) { std::fclose(open_output_or_exit(name, "w")); }

void append_progress(const char* name, float seconds, float value, const int32_t* counter) {
  std::FILE* file = open_output_or_exit(name, "a+");
  std::fprintf(file, "%4.2f\t  %4.2f\t  %5d\n", static_cast<double>(seconds),
               static_cast<double>(value), *counter);
  std::fclose(file);
}

void append_progress(const char* name, float seconds, float value, const int64_t* counter) {
  std::FILE* file = open_output_or_exit(name, "a+");
  std::fprintf(file, "%4.2f\t  %4.2f\t  %5lld\n", static_cast<double>(seconds),
               static_cast<double>(value), static_cast<long long>(*counter));
  std::fclose(file);
}
