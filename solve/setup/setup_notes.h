// What the set-up of a large instance is doing, said on standard error:
// reading, the neighbour lists and the start each take seconds there.
#pragma once

#include <cstdint>
#include <string>

#include "solve/setup/options.h"

namespace cvrp::solve {

// From this many customers on, the set-up says its stages.
constexpr int64_t smallest_noted_setup = 100000;

// "cvrp-solve: set-up: <words> (<seconds since the command started> s)" on
// standard error, when the command asked for set-up notes and the instance
// has at least smallest_noted_setup customers.
void note_setup(const solve_options& options, int64_t customers, const std::string& words);

}  // namespace cvrp::solve
