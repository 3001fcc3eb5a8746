// The evaluation of a route vector: total distance, capacity excess, the
// objective (excess x penalty_weight + distance) and the move delta by which
// both searches judge a swap.  Each is one full pass over the vector; the
// order of the single-precision additions is part of the result.
#pragma once

#include <cstdint>

namespace cvrp {

// Sum of dist[v[i-1]][v[i]] for i = 1 to m - 1, in that order, rounded to
// single precision after every addition.
float total_distance(int32_t m, float* const* dist, const int32_t* v);

// Sum over the routes of each route's load above capacity.
int32_t capacity_excess(int32_t m, int32_t capacity, const int32_t* v, const int32_t* demand);

// excess x penalty_weight + distance, formed in double, rounded once.
float objective(int32_t m, float* const* dist, int32_t capacity, int32_t penalty_weight,
                const int32_t* v, const int32_t* demand);

// The move delta of the vector as it stands (the swap already made) against
// `fo`: (excess x penalty_weight + distance) - fo, formed in double and
// rounded once, so it is not the difference of two rounded objectives.
float move_delta(int32_t m, float* const* dist, int32_t capacity, int32_t penalty_weight,
                 const int32_t* v, const int32_t* demand, float fo);

// The move delta from its parts: (penalty + distance) - fo in double,
// rounded once.  Every evaluation path forms it here.
inline float delta_from(int32_t penalty, float distance, float fo) {
  return static_cast<float>(static_cast<double>(penalty) + static_cast<double>(distance) -
                            static_cast<double>(fo));
}

}  // namespace cvrp
