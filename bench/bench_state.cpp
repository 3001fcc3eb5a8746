/*
 * Makes the benchmarks' starting states, one read from data files and one generated from a seed,
 * and a folder for their logs. Both builders size the distance rows first and take the row
 * pointers afterwards, since dist() hands out those pointers and a later resize of a row would
 * leave them dangling. Each ends by evaluating the finished vector, so fo and fomin agree with
 * current.
 */
#include "bench_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>

#include "data/instance_files.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

namespace cvrp::solve::bench {

bench_state load_bench_state(uint32_t seed) {
  bench_state s;
  s.rows.assign(static_cast<size_t>(s.n) + 1,
                std::vector<float>(static_cast<size_t>(s.n) + 1, 0.0f));
  for (auto& row : s.rows) s.table.push_back(row.data());
  s.demand.assign(static_cast<size_t>(s.n) + 1, 0);
  const std::string dir = BENCH_DATA_DIR;
  const run_context process;
  read_distances((dir + "/distancia.dat").c_str(), s.dist(), s.n, &process);
  read_demands((dir + "/demanda.dat").c_str(), s.demand.data(), s.n, &process);
  s.m = s.n + min_trucks(s.demand.data(), s.n + 1, s.capacity) + 1;
  s.current.assign(static_cast<size_t>(s.m), 0);
  s.best.assign(static_cast<size_t>(s.m), 0);
  run_context ctx;
  // Seeded before the placement, which draws from ctx.
  seed_generator(seed, ctx);
  build_initial_solution(s.m, s.current.data(), s.n, s.best.data(), ctx);
  s.fo = s.fomin =
      objective(s.m, s.dist(), s.capacity, s.penalty_weight, s.current.data(), s.demand.data());
  return s;
}

bench_state generate_bench_state(int32_t n, uint32_t seed) {
  bench_state s;
  s.n = n;
  const auto size = static_cast<size_t>(n) + 1;
  std::mt19937 g(seed);
  std::uniform_int_distribution<int32_t> coordinate(0, 1000), demand(1, 100);
  std::vector<double> x(size), y(size);
  for (size_t a = 0; a < size; ++a) {
    x[a] = coordinate(g);
    y[a] = coordinate(g);
  }
  s.rows.assign(size, std::vector<float>(size, 0.0f));
  for (size_t a = 0; a < size; ++a)
    for (size_t b = 0; b < size; ++b)
      s.rows[a][b] = static_cast<float>(std::nearbyint(std::hypot(x[a] - x[b], y[a] - y[b])));
  for (auto& row : s.rows) s.table.push_back(row.data());
  s.demand.assign(size, 0);
  int64_t total = 0;
  for (size_t a = 1; a < size; ++a) total += s.demand[a] = demand(g);
  // Twelve mean demands, rounded up: n = 100 and total = 5051 give 60711 / 100 = 607.
  s.capacity = static_cast<int32_t>((total * 12 + n - 1) / n);
  // The sweep: customers by angle around the depot, a new route whenever
  // the next one does not fit.
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  // Angles run from -pi to pi, so the sweep starts on the negative x side of the depot.
  const auto angle = [&](int32_t c) { return std::atan2(y[c] - y[0], x[c] - x[0]); };
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return angle(a) < angle(b); });
  s.current = {0};
  int32_t load = 0;
  for (const int32_t c : order) {
    // With capacity 607, load 590 and demand 30, a 0 ends the route and the customer opens the
    // next one with load 30.
    if (load + s.demand[static_cast<size_t>(c)] > s.capacity) {
      s.current.push_back(0);
      load = 0;
    }
    s.current.push_back(c);
    load += s.demand[static_cast<size_t>(c)];
  }
  s.current.push_back(0);
  // The n customers, one 0 opening each route and the closing 0, so m - n - 1 is the route count.
  s.m = static_cast<int32_t>(s.current.size());
  s.best = s.current;
  s.fo = s.fomin =
      objective(s.m, s.dist(), s.capacity, s.penalty_weight, s.current.data(), s.demand.data());
  return s;
}

std::string bench_scratch_folder() {
  // A writable array, because mkdtemp replaces the X's in place and returns this same buffer; the
  // return copies it into a string.
  char name[] = "/tmp/cvrp-bench-XXXXXX";
  const char* made = mkdtemp(name);
  if (made == nullptr) std::abort();
  return made;
}

}  // namespace cvrp::solve::bench
