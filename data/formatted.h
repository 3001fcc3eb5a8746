// printf-style formatting into a std::string as long as the text makes it:
// messages, summary lines and table lines may quote a long NAME or path.
#pragma once

#include <cstdarg>
#include <string>

namespace cvrp {

// The text of `format` with `args`; `args` is read once and left for the
// caller to end.
std::string formatted_v(const char* format, va_list args);

// The text of `format` with its arguments.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);

}  // namespace cvrp
