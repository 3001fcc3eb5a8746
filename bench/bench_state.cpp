#include "bench_state.h"

#include <cstdlib>

#include "data/instance_files.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

bench_state load_bench_state(uint32_t seed) {
  bench_state s;
  s.rows.assign(static_cast<size_t>(s.n) + 1, std::vector<float>(static_cast<size_t>(s.n) + 1, 0.0f));
  for (auto& row : s.rows) s.table.push_back(row.data());
  s.demand.assign(static_cast<size_t>(s.n) + 1, 0);
  const std::string dir = BENCH_DATA_DIR;
  read_distances((dir + "/distancia.dat").c_str(), s.dist(), s.n);
  read_demands((dir + "/demanda.dat").c_str(), s.demand.data(), s.n);
  s.m = s.n + min_trucks(s.demand.data(), s.n + 1, s.capacity) + 1;
  s.current.assign(static_cast<size_t>(s.m), 0);
  s.best.assign(static_cast<size_t>(s.m), 0);
  run_context ctx;
  seed_generator(seed, ctx);
  build_initial_solution(s.m, s.current.data(), s.n, s.best.data(), ctx);
  s.fo = s.fomin = objective(s.m, s.dist(), s.capacity, s.penalty_weight, s.current.data(),
                             s.demand.data());
  return s;
}

std::string bench_scratch_folder() {
  char name[] = "/tmp/cvrp-bench-XXXXXX";
  const char* made = mkdtemp(name);
  if (made == nullptr) std::abort();
  return made;
}
