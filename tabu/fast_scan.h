// The fast neighbourhood scan of the tabu search: the same pair, the same
// delta bits and the same tie-breaks as the reference scan (best_swap_move
// without a fast_scan).  Two methods give that result:
//  - filtered (the default): every candidate's delta estimated in constant
//    time with a proven bound (model/swap_estimate.h); only those that can
//    still beat or tie the best are summed in full, in scan order;
//  - rows: whole rows of exact deltas at once (model/swap_row.h).
// The tabu pairs come from the index beside the list (tabu/tabu_index.h),
// marked row by row.
#pragma once

#include <cstdint>
#include <vector>

#include "model/fast_evaluation.h"
#include "model/swap_estimate.h"
#include "model/swap_row.h"
#include "tabu/tabu_index.h"

namespace cvrp {

enum class scan_method { filtered, rows };

// A pair the filter keeps for the full sum: its estimate less its row's
// allowance was below the threshold when it was met.
struct scan_candidate {
  int32_t i, j;
  int32_t penalty;  // capacity_excess x penalty_weight of the swapped vector
  int32_t tabu;     // nonzero when the list holds the pair
  double estimate;
};

// Everything the fast scan needs, allocated once per search.
struct fast_scan {
  distance_copy own_distances;               // the instance's distances, when the run shares none
  const distance_copy* distances = nullptr;  // the run's shared copy, or own_distances
  vector_evaluation current;                 // the current vector at the last scan
  swap_row row;                    // scratch of one row; its m^2 tables only for the rows method
  tabu_index index;                // must mirror the list the search keeps
  swap_estimate estimate;          // the estimates' tables for the current vector
  std::vector<int32_t> tabu_mark;  // per j: -1 when (i, j) is tabu in the row being scanned
  std::vector<tabu_pair> by_row;   // the index's pairs by their smaller position
  std::vector<scan_candidate> candidates;  // the pairs the filter kept, in scan order
  // The distances from and to the entries of the positions around the row
  // being filtered, in position order: from[p % 3][q] = dist[v[p]][v[q]],
  // to[p % 2][q] = dist[v[q]][v[p]] (with symmetric distances `from` serves).
  std::vector<float> near_rows;
  scan_method method = scan_method::filtered;
  // Vector lengths up to which start_fast_scan has the position tables
  // (2 m^2 floats, 18 MB at 1500) for the filter: they read quicker than
  // rows gathered afresh; beyond, the near rows keep the scan's own memory
  // O(m) (until the rows method is used).
  int32_t tables_up_to = 1500;
  int64_t summed = 0;  // candidates summed in full by the filtered method
  int64_t kept = 0;    // candidates the filter kept
};

// Prepares `scan` for vectors of length m like v over dist, demand and
// capacity, with an empty index; the distances from `shared` when given
// (built by copy_distances from the same dist), else copied.  False when
// the memory cannot be had.  Beyond the distances, what it holds is O(m)
// until the rows method is first used.
bool start_fast_scan(int32_t m, const int32_t* v, float* const* dist, const int32_t* demand,
                     int32_t capacity, fast_scan* scan, const distance_copy* shared = nullptr);

// best_swap_move's contract, the list's pairs read from scan->index and the
// distances, demands and capacity from what the scan was started on.
void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan);

}  // namespace cvrp
