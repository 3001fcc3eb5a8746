// What the fuzz targets share: the fatal exits raised as run_failures, so
// that a rejected input ends one test input instead of the process, with the
// message kept for the target to check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/fatal.h"

namespace cvrp::solve::fuzz {

// Runs `read` with a context that raises the fatal failures, so that a
// rejected input ends one test input instead of the process; returns true
// when it completed and otherwise leaves the message in `message`.
template <typename Read>
bool completes(Read read, std::string& message) {
  run_context raising;
  raising.given.failures = failure_mode::raise;
  try {
    read(&raising);
  } catch (const run_failure& e) {
    message = e.what();
    return false;
  }
  return true;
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

}  // namespace cvrp::solve::fuzz
