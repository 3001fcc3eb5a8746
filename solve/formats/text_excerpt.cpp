/*
 * Both functions rebuild text byte by byte and replace unwanted bytes by four-character hex
 * escapes.
 */
#include "solve/formats/text_excerpt.h"

#include <cstdio>

namespace cvrp::solve {

std::string excerpt(std::string_view text, size_t most) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < most; ++i) {
    // Unsigned, since a negative char would compare below 0x20 and print more than two hex digits.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
  }
  // `most` counts input bytes, so 40 of them can grow to 160 characters before the dots.
  if (text.size() > most) out += "...";
  return out;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c != 0x7f && c != '\\') {
      out += byte;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
  }
  return out;
}

}  // namespace cvrp::solve
