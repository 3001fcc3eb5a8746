// What the fuzz targets share: the fatal exits turned into an exception, so
// that a rejected input ends one test input instead of the process, with the
// message kept for the target to check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/fatal.h"

// Thrown by the fatal handler once the message is printed.
struct fatal_failure {};

[[noreturn]] inline void throw_fatal_failure() { throw fatal_failure{}; }

// Runs `read` with the fatal exits caught; returns true when it completed
// and otherwise leaves the printed message in `message`.
template <typename Read>
bool completes(Read read, std::string& message) {
  static char text[4096];
  set_fatal_handler(throw_fatal_failure);
  std::FILE* stream = fmemopen(text, sizeof text - 1, "w");
  set_fatal_stream(stream);
  bool done = true;
  try {
    read();
  } catch (const fatal_failure&) {
    done = false;
  }
  std::fflush(stream);
  message.assign(text, static_cast<size_t>(std::ftell(stream)));
  set_fatal_stream(nullptr);
  std::fclose(stream);
  return done;
}

// The input as a file open for reading.
inline std::FILE* open_input(const uint8_t* data, size_t size) {
  return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

// Stops the fuzzer on a broken property, with the reason on standard error.
inline void require(bool holds, const char* what, const std::string& detail = "") {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The scanner's message form: "Erro no arquivo <name>, linha <line>: <what>\n",
// <what> in printable ASCII and <line> at most one past the last line end.
inline void require_record_message(const std::string& message, const char* name,
                                   const uint8_t* data, size_t size) {
  const std::string prefix = std::string("Erro no arquivo ") + name + ", linha ";
  require(message.rfind(prefix, 0) == 0, "message prefix", message);
  require(!message.empty() && message.back() == '\n', "message ends its line", message);
  for (size_t i = 0; i + 1 < message.size(); ++i)
    require(message[i] >= ' ' && message[i] <= '~', "message in printable ASCII", message);
  long long lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  const long long line = std::atoll(message.c_str() + prefix.size());
  require(line >= 1 && line <= lines, "line number within the file", message);
}
