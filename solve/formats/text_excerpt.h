// A short, printable excerpt of text read from a file, for messages: the
// file may hold anything (a megabyte on one line, NUL bytes, terminal
// escape sequences), and a message must stay one readable line.
#pragma once

#include <string>
#include <string_view>

namespace cvrp::solve {

// The first `most` bytes of `text`, each byte outside printable ASCII (and
// the backslash) written as \xHH, followed by "..." when `text` is longer.
std::string excerpt(std::string_view text, size_t most = 40);

// All of `text` with its control bytes (below 0x20, and 0x7f) and the
// backslash written as \xHH, other bytes as they are (UTF-8 stays
// readable): for text from a file that is printed whole, as an instance's
// NAME, so that no file can retitle or clear the user's terminal.
std::string printable(std::string_view text);

}  // namespace cvrp::solve
