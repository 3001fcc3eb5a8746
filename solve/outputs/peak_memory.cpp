#include "solve/outputs/peak_memory.h"

#include <sys/resource.h>

namespace cvrp::solve {

std::optional<int64_t> peak_resident_bytes() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss <= 0) return std::nullopt;
#ifdef __APPLE__
  return static_cast<int64_t>(usage.ru_maxrss);  // bytes there
#else
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
#endif
}

}  // namespace cvrp::solve
