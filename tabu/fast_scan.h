// The fast neighbourhood scan of the tabu search: the same pair, the same
// delta bits and the same tie-breaks as the reference scan (best_swap_move
// without a fast_scan), from whole rows of deltas evaluated at once
// (model/swap_row.h) and tabu membership read from the index beside the
// list (tabu/tabu_index.h).
#pragma once

#include <cstdint>
#include <vector>

#include "model/fast_evaluation.h"
#include "model/swap_row.h"
#include "tabu/tabu_index.h"

// Everything the fast scan needs, allocated once per search.
struct fast_scan {
  distance_copy distances;      // the instance's distances, contiguous
  vector_evaluation current;    // the current vector at the last scan
  swap_row row;                 // scratch of one row
  tabu_index index;             // must mirror the list the search keeps
};

// Prepares `scan` for vectors of length m like v over dist, demand and
// capacity, with an empty index.  False when the memory cannot be had.
bool start_fast_scan(int32_t m, const int32_t* v, float* const* dist, const int32_t* demand,
                     int32_t capacity, fast_scan* scan);

// best_swap_move's contract, the list's pairs read from scan->index and the
// distances, demands and capacity from what the scan was started on.
void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan);
