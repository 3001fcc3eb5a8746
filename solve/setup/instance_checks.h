// The checks that cvrp-solve makes on an instance and its settings before
// any output file is touched, so that a run it cannot solve soundly is
// refused with a message naming the file, and nothing is emptied.
#pragma once

#include <cstdint>
#include <string>

#include "driver/settings.h"
#include "solve/setup/instance.h"

namespace cvrp::solve {

// Throws a run_failure "<file>: <problem>" for demands that total 0 or
// less, or too much for the 32-bit loads and penalty, and for a customer
// who demands more than the capacity (no solution could be feasible).
// The penalty weight whose products with an excess must fit in 32 bits:
// the built-in methods'; 0 for ils, which counts its penalties in 64 bits
// (its loads stay 32-bit sums of demands).
int32_t penalty_in_32_bits(const run_settings& settings);

// ... and, with a route-duration limit, for a customer whose own round trip
// from the depot takes longer than the limit (check_round_trips).
void check_demands_of(const solve_instance& instance, const run_settings& settings);

// Throws a run_failure "<file>: <problem>" for a customer whose round trip
// from the depot, with its service, exceeds the route-duration limit.
void check_round_trips(const solve_instance& instance);

// Throws a run_failure "<file>: <problem>" for distances whose largest
// possible objective, with `routes` routes, is beyond single precision.
void check_objective_range(const solve_instance& instance, const run_settings& settings,
                           int32_t routes);

// The problem of demands that total `total`, 0 or less, as the checks and
// the instances made from arrays tell it.
std::string demands_total_problem(int64_t total);

// The file that holds the demands: the .vrp file, or demanda.dat of a folder.
std::string demand_file(const solve_instance& instance);

}  // namespace cvrp::solve
