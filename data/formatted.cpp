#include "data/formatted.h"

#include <cstdio>

namespace cvrp {

std::string formatted_v(const char* format, va_list args) {
  // Measured first, then written: a copy of the arguments for each pass.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatted_v(format, args);
  va_end(args);
  return text;
}

}  // namespace cvrp
