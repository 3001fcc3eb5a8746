// The fast evaluation of swap moves: what the full evaluation of the swapped
// vector (model/objective.h) gives, bit for bit, at a fraction of its cost.
//
// Two facts make it exact.  total_distance's single-precision running sum is
// the same as the current vector's up to the leg before the first changed
// one, so the sum restarts from that prefix and re-adds every later leg in
// order (the accumulator differs from there on, so no leg may be skipped).
// The capacity excess is integer arithmetic: a swap changes the loads of at
// most three routes, known from the route loads of the current vector
// (model/route_loads.h).  And a move that certainly fails the annealing's
// test needs no running sum at all: bounds of its delta decide it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/route_loads.h"

namespace cvrp {

// A contiguous copy of the distance table of nodes 0 to nodes - 1.
struct distance_copy {
  int32_t nodes = 0;
  std::vector<float> by_row;     // by_row[a * nodes + b] = dist[a][b]
  std::vector<float> by_column;  // by_column[b * nodes + a] = dist[a][b]
  double largest = 0.0;          // the largest |dist[a][b]|; infinite if one is not finite
  double grain = 0.0;            // the largest power of two of which every distance is a
                                 // multiple; 0 when none is (all 0, or one not finite)
  bool symmetric = false;        // dist[a][b] == dist[b][a] throughout
};

// The swap being evaluated: its positions, the legs it changes and the
// penalty of the candidate.
struct pending_swap {
  int32_t i = 0;  // the positions, i < j
  int32_t j = 0;
  int32_t count = 0;    // legs changed: 3 for adjacent positions, else 4
  int32_t at[4] = {};   // their numbers, ascending
  float value[4] = {};  // their new values
  int32_t penalty = 0;  // capacity_excess x penalty_weight of the candidate
};

// What the fast evaluation knows of one route vector of length m.
struct vector_evaluation {
  int32_t m = 0;
  std::vector<float> leg;      // leg[l] = dist[v[l - 1]][v[l]], l = 1 to m - 1
  std::vector<float> prefix;   // total_distance's running sum after leg l; prefix[0] = 0
  std::vector<float> running;  // the running sums of the pending swap, from leg i on
  double leg_size = 0.0;       // at least the sum of |leg[l]|
  double moved_size = 0.0;     // at least the sum of |leg| of the legs one swap moves in and out
  double slack = 0.0;          // the part of every delta bound that the vector sets
  route_loads routes;          // the routes and their loads
  pending_swap swap;           // the swap last begun
  // True when no partial sum of any vector of length m over these distances
  // rounds: every distance a multiple of the grain g and (m + 7) L below
  // 2^24 g, L the largest |distance|, so every sum of up to m + 7 of them
  // is a multiple of g below 2^24 g, which single precision holds.  Then a
  // swap's total distance is the current one plus its change, in constant
  // time, and the running sums shift by the changes instead of being
  // summed again: the same bits.
  bool exact_sums = false;
};

// The number of nodes a route vector names: its largest entry plus 1.
int32_t nodes_of(int32_t m, const int32_t* v);

// Copies dist[a][b] for a, b below `nodes` into `copy`.
void copy_distances(float* const* dist, int32_t nodes, distance_copy* copy);

// Sizes `e` for vectors of length m (the only allocation) and evaluates v.
void start_evaluation(int32_t m, const int32_t* v, const distance_copy& d, const int32_t* demand,
                      int32_t capacity, vector_evaluation* e);

// Evaluates v afresh: legs, prefix sums and routes.  No allocation.
void evaluate_vector(const int32_t* v, const distance_copy& d, const int32_t* demand,
                     vector_evaluation* e);

// Bounds of a move delta before its rounding to single precision: it lies
// in low to high for certain, so the delta is >= 0 when low > 0 (and then
// at least low x (1 - 2^-23)), and < 0 when high < 0.  NaN or infinite
// values give bounds that decide nothing.
struct delta_bounds {
  double low;
  double high;
};

// Begins the evaluation of swapping positions p1 and p2 of v (either order,
// values different) into e->swap, and bounds its move delta against fo from
// the changed legs alone, without the running sum.
delta_bounds begin_swap(const int32_t* v, const distance_copy& d, int32_t penalty_weight,
                        int32_t p1, int32_t p2, float fo, vector_evaluation* e);

// The begun swap's move delta against fo, bit for bit move_delta of the
// swapped vector; its running sums stay in e->running for keep_swap.
float swap_delta(float fo, vector_evaluation* e);

// Makes the begun swap in v, after its swap_delta, and brings `e` up to date.
void keep_swap(int32_t* v, const int32_t* demand, vector_evaluation* e);

}  // namespace cvrp
