// distancia.dat: the reader of the distance records on any bytes.  It must
// end, write only inside the (n + 1) x (n + 1) matrix (each row its own
// block, so the address sanitizer sees a step outside it), and reject with
// the scanner's message.  What it accepts it must read as the plain scanf
// loop of the format does, bit for bit, with finite distances only.
#include <cmath>
#include <cstring>
#include <vector>

#include "data/instance_files.h"
#include "data/storage.h"
#include "fuzz/fuzz_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::fuzz;

namespace {

constexpr int32_t n = 50;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The scanf loop of "%d, %d, %f", on input that the reader accepted.
void require_as_scanf_reads(const uint8_t* data, size_t size, float** dist) {
  std::vector<std::vector<float>> expected(n + 1, std::vector<float>(n + 1, 0.0f));
  std::FILE* file = open_input(data, size);
  int from = 0, to = 0;
  float distance = 0.0f;
  while (std::fscanf(file, "%d, %d, %f", &from, &to, &distance) == 3) {
    require(from >= 0 && from <= n && to >= 0 && to <= n, "scanf reads the same node numbers");
    expected[from][to] = distance;
  }
  std::fclose(file);
  for (int32_t a = 0; a <= n; ++a)
    for (int32_t b = 0; b <= n; ++b) {
      require(std::isfinite(dist[a][b]), "finite distances");
      require(same_bits(dist[a][b], expected[a][b]), "the distances that scanf reads");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const run_context process;  // memory that cannot be had ends the process
  float** dist = alloc_matrix(n + 1, n + 1, &process);
  zero_matrix(dist, n + 1, n + 1);
  std::FILE* file = open_input(data, size);
  std::string message;
  if (completes(
          [&](const run_context* ctx) { read_distances_from(file, "distancia.dat", dist, n, ctx); },
          message)) {
    require(message.empty(), "no message on success", message);
    require_as_scanf_reads(data, size, dist);
  } else {
    require_record_message(message, "distancia.dat", data, size);
  }
  std::fclose(file);
  free_matrix(dist, n + 1);
  return 0;
}
