// The route vector: the solution, m = n + K + 1 signed 32-bit node numbers.
// Positions 0 and m - 1 hold the depot (0), every customer 1..n stands once
// in the interior, and the other K - 1 interior positions hold 0, so the
// K + 1 zeros cut the vector into K routes, some possibly empty.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

constexpr int32_t depot = 0;

// Exchanges v[i] and v[j].
void swap_positions(int32_t i, int32_t j, int32_t* v);

// destination[i] = source[i] for i = 1 to m - 2; the ends are not written.
void copy_interior(int32_t m, const int32_t* source, int32_t* destination);

// The number of non-empty routes, i.e. of trucks the solution uses.
int32_t count_used_trucks(int32_t m, const int32_t* v);

// The total demand of nodes 1 to count - 1 divided by capacity, rounded up.
int32_t min_trucks(const int32_t* demand, int32_t count, int32_t capacity);

// Places customers 1..n in turn at random free interior positions of
// `current` (both vectors all zeros on entry) and at the same position of
// `best`.  One long draw per attempt.
void build_initial_solution(int32_t m, int32_t* current, int32_t n, int32_t* best,
                            run_context& ctx);

// True when v is a route vector of n customers and k routes: zeros at both
// ends, k + 1 zeros in all, each customer 1..n exactly once.
bool is_valid_route_vector(int32_t m, const int32_t* v, int32_t n, int32_t k);

}  // namespace cvrp
