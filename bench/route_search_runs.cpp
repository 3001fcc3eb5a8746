// route_search_runs FILE.vrp SECONDS SEED BKS [key=value ...]: one run of
// the route search on a VRPLIB file, one line of results on standard output
// (distance, gap to BKS, iterations and moves per second, time to best, the
// gap of the best at half the budget).
// Keys: round=none, k=K (granular), iterations=N, start=savings, and the
// tuned parameters removed=, string=, blink=, t0=, t1=, target=, period=,
// grow=1 (accept candidates of more overload), neargaps=N (SWAP*'s places beside neighbours
// from N customers), whole=1 (wake whole routes), elimination= (the share of
// the budget for emptying spare routes after the start; 0: none).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "solve/choices/savings_start.h"
#include "solve/search/route_search.h"
#include "solve/setup/instance.h"

using namespace cvrp;
using namespace cvrp::solve;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s FILE.vrp SECONDS SEED BKS [key=value ...]\n", argv[0]);
    return 2;
  }
  solve_options options;
  options.instance = argv[1];
  cvrp::solve::search_settings settings;
  settings.time_budget = std::atof(argv[2]);
  settings.seed = static_cast<uint32_t>(std::atol(argv[3]));
  const double bks = std::atof(argv[4]);
  int32_t k = 0;  // 0: as cvrp-solve chooses
  bool savings = false;
  int32_t routes = 0;  // 0: the file's VEHICLES, else the demands' count and its slack
  for (int a = 5; a < argc; ++a) {
    const std::string arg = argv[a];
    const size_t eq = arg.find('=');
    const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
    const double x = std::atof(value.c_str());
    if (key == "round")
      options.rounding = distance_rounding::none;
    else if (key == "k")
      k = static_cast<int32_t>(x);
    else if (key == "iterations")
      settings.max_iterations = static_cast<int64_t>(x);
    else if (key == "start")
      savings = value == "savings";
    else if (key == "removed")
      settings.average_removed = x;
    else if (key == "string")
      settings.max_string_length = static_cast<int32_t>(x);
    else if (key == "longshare")
      settings.long_string_share = x;
    else if (key == "blink")
      settings.blink_rate = x;
    else if (key == "t0")
      settings.start_temperature = x;
    else if (key == "t1")
      settings.end_temperature = x;
    else if (key == "cooled")
      settings.cooled_by = x;
    else if (key == "elimination")
      settings.elimination_share = x;
    else if (key == "target")
      settings.feasible_target = x;
    else if (key == "period")
      settings.penalty_period = static_cast<int32_t>(x);
    else if (key == "neargaps")
      settings.near_gaps_from = static_cast<int32_t>(x);
    else if (key == "longswaps")
      settings.long_swaps_up_to = static_cast<int32_t>(x);
    else if (key == "ejections")
      settings.ejections_from = static_cast<int32_t>(x);
    else if (key == "grow")
      settings.overload_may_grow = x != 0;
    else if (key == "whole")
      settings.wake_whole_routes = x != 0;
    else if (key == "listers")
      settings.wake_listers = x != 0;
    else if (key == "swapstar")
      settings.swap_star = x != 0;
    else if (key == "routes")
      routes = static_cast<int32_t>(x);
    else {
      std::fprintf(stderr, "unknown key %s\n", key.c_str());
      return 2;
    }
  }
  // As cvrp-solve runs ils: distances computed where their matrix would pass
  // 40 MB (the savings start reads a matrix).
  options.method = savings ? 3 : ils_method;
  const solve_instance in = load_instance(options);
  int64_t total = 0;
  for (int32_t c = 1; c <= in.n; ++c) total += in.demand[c];
  const int32_t least = static_cast<int32_t>((total + in.capacity - 1) / in.capacity);
  settings.routes = in.vehicles > 0 ? in.vehicles : least + std::max(2, (least + 19) / 20);
  if (routes > 0) settings.routes = routes;
  settings.penalty_weight = 1000;

  const auto t0 = std::chrono::steady_clock::now();
  const cvrp::solve::search_instance view = cvrp::solve::search_view(in);
  const cvrp::solve::neighbour_lists nb =
      cvrp::solve::make_neighbour_lists(view, k > 0 ? k : granular_for(in.n, least));
  const std::vector<int32_t> start =
      savings ? savings_start(in, settings.routes) : std::vector<int32_t>{};
  const double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  cvrp::solve::search_callbacks callbacks;
  const auto t1 = std::chrono::steady_clock::now();
  callbacks.elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  };
  // The best at half the budget, for the run's anytime curve.
  double half_best = 0;
  callbacks.new_best = [&](double at, const std::vector<int32_t>& best) {
    if (at <= settings.time_budget / 2) half_best = route_vector_length(view, best);
  };
  const cvrp::solve::search_outcome out =
      cvrp::solve::route_search(view, nb, settings, start, callbacks);
  const double seconds = callbacks.elapsed();
  std::printf(
      "%s seed %u routes %d dist %.2f gap %.3f%% feasible %d iters %lld it/s %.0f "
      "moves/s %.3g best_at %.1f s setup %.2f s half %.3f%%\n",
      in.name.c_str(), settings.seed, settings.routes, out.distance,
      bks > 0 ? 100.0 * (out.distance - bks) / bks : 0.0, out.feasible ? 1 : 0,
      static_cast<long long>(out.iterations), out.iterations / seconds,
      static_cast<double>(out.moves_evaluated) / seconds, out.best_seconds, setup,
      bks > 0 ? 100.0 * (half_best - bks) / bks : 0.0);
  return out.feasible ? 0 : 3;
}
