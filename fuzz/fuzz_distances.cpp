// distancia.dat: the reader of the distance records on any bytes.  It must
// end, write only inside the (n + 1) x (n + 1) matrix (each row its own
// block, so the address sanitizer sees a step outside it), store only
// finite distances, and reject with the scanner's message.
#include <cmath>

#include "data/instance_files.h"
#include "data/storage.h"
#include "fuzz/fuzz_support.h"

namespace {
constexpr int32_t n = 50;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  float** dist = alloc_matrix(n + 1, n + 1);
  zero_matrix(dist, n + 1, n + 1);
  std::FILE* file = open_input(data, size);
  std::string message;
  if (completes([&] { read_distances_from(file, "distancia.dat", dist, n); }, message)) {
    require(message.empty(), "no message on success", message);
    for (int32_t a = 0; a <= n; ++a)
      for (int32_t b = 0; b <= n; ++b) require(std::isfinite(dist[a][b]), "finite distances");
  } else {
    require_record_message(message, "distancia.dat", data, size);
  }
  std::fclose(file);
  free_matrix(dist, n + 1);
  return 0;
}
