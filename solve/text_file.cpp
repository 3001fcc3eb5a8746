#include "solve/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/fatal.h"

void write_text_file(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "w");
  if (file == nullptr) throw run_failure("cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(partial.c_str());
    throw run_failure("cannot write " + path + ": " + std::strerror(error));
  }
}
