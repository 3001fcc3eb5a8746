// The peak resident memory of the process, for the summary and the JSON.
#pragma once

#include <cstdint>
#include <optional>

namespace cvrp::solve {

// The process's peak resident set so far, in bytes: every thread's and
// every run's, from the start of the command (getrusage's ru_maxrss).
// None when the system does not say.
std::optional<int64_t> peak_resident_bytes();

}  // namespace cvrp::solve
