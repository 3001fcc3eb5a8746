// demanda.dat: the reader of the demand records on any bytes (what it
// accepts it must read as the plain scanf loop of "%d, %d" does), then the
// driver's check of the demands and the sums that the run forms from them.
// Demands that pass the check must give loads and a penalty that fit in 32
// bits (the undefined-behaviour sanitizer sees an overflow).
#include <vector>

#include "data/instance_files.h"
#include "driver/run.h"
#include "fuzz/fuzz_support.h"
#include "model/objective.h"
#include "model/route_vector.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::fuzz;

namespace {

constexpr int32_t n = 50;
constexpr int32_t capacity = 160;
constexpr int32_t penalty_weight = 1000;

// The objective of the vector with the largest excess: every customer of
// positive demand in the first route, the others in the second.
void evaluate_worst_vector(const int32_t* demand, int32_t k) {
  const int32_t m = n + k + 1;
  std::vector<int32_t> v(static_cast<size_t>(m), 0);
  std::vector<float> zero_row(n + 1, 0.0f);
  std::vector<float*> dist(n + 1, zero_row.data());
  size_t at = 1;
  for (int32_t c = 1; c <= n; ++c)
    if (demand[c] > 0) v[at++] = c;
  ++at;  // the depot between the two routes
  for (int32_t c = 1; c <= n; ++c)
    if (demand[c] <= 0 && at < v.size() - 1) v[at++] = c;
  objective(m, dist.data(), capacity, penalty_weight, v.data(), demand);
}

// The scanf loop of "%d, %d", on input that the reader accepted.
void require_as_scanf_reads(const uint8_t* data, size_t size, const std::vector<int32_t>& demand) {
  std::vector<int32_t> expected(n + 1, 0);
  std::FILE* file = open_input(data, size);
  int node = 0, value = 0;
  while (std::fscanf(file, "%d, %d", &node, &value) == 2) {
    require(node >= 0 && node <= n, "scanf reads the same node numbers");
    expected[static_cast<size_t>(node)] = value;
  }
  std::fclose(file);
  require(demand == expected, "the demands that scanf reads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int32_t> demand(n + 1, 0);
  std::FILE* file = open_input(data, size);
  std::string message;
  const bool read = completes(
      [&](const run_context* ctx) {
        read_demands_from(file, "demanda.dat", demand.data(), n, ctx);
      },
      message);
  std::fclose(file);
  if (!read) {
    require_record_message(message, "demanda.dat", data, size);
    return 0;
  }
  require(message.empty(), "no message on success", message);
  require_as_scanf_reads(data, size, demand);
  if (completes(
          [&](const run_context* ctx) {
            check_demands(demand.data(), n, capacity, penalty_weight, ctx);
          },
          message)) {
    const int32_t k = min_trucks(demand.data(), n + 1, capacity);
    require(k >= 1, "a positive total needs a truck");
    evaluate_worst_vector(demand.data(), k);
  } else {
    require(
        message.rfind("Demanda total = ", 0) == 0 || message.rfind("As demandas somam ", 0) == 0,
        "the demands' message", message);
  }
  return 0;
}
