#include "tabu/fast_scan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "model/lanes.h"
#include "model/objective.h"
#include "model/row_kernels.h"
#include "tabu/tabu_search.h"

namespace {

using row_kernels::at;

// ---- Tabu marks: the index's pairs visited row by row -------------------

struct pair_range {
  std::size_t first;
  std::size_t end;
};

// The pairs of row i in scan->by_row (sorted by low), from *next on; rows
// are asked in increasing order.
pair_range row_pairs(const fast_scan& scan, std::size_t* next, int32_t i) {
  const std::vector<tabu_pair>& p = scan.by_row;
  while (*next < p.size() && p[*next].low < i) ++*next;
  std::size_t end = *next;
  while (end < p.size() && p[end].low == i) ++end;
  return {*next, end};
}

void set_marks(fast_scan* scan, pair_range r, int32_t value) {
  for (std::size_t k = r.first; k < r.end; ++k) scan->tabu_mark[at(scan->by_row[k].high)] = value;
}

void sort_pairs(fast_scan* scan) {
  scan->by_row = scan->index.pairs;
  std::sort(scan->by_row.begin(), scan->by_row.end(),
            [](const tabu_pair& a, const tabu_pair& b) { return a.low < b.low; });
}

// ---- The rows method: every delta of a row summed in full ---------------

// Lanes whose fo + delta, formed in double, is below fomin: aspiration.
template <int32_t W>
[[gnu::always_inline]] inline void aspiring(const typename lanes_of<W>::floats& delta, double fo,
                                            double fomin, typename lanes_of<W>::ints& r) {
#pragma GCC unroll 2
  for (int32_t first = 0; first < W; first += 4) {
    float_quad d;
    quad_of(delta, first, d);
    const long_quad below = fo + __builtin_convertvector(d, double_quad) < fomin;
    store_lanes(__builtin_convertvector(below, int_quad), reinterpret_cast<int32_t*>(&r) + first);
  }
}

// The reference scan's rule, W pairs at a time: a pair of two depot markers
// is skipped, a tabu pair counts only when it aspires, and a delta is taken
// only when strictly below the best so far, the first in scan order on
// ties.  Lanes that could be taken are rare; only they go one by one.
template <int32_t W>
[[gnu::always_inline]] inline void scan_rows(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                                             float fo, int32_t penalty_weight, float fomin,
                                             fast_scan* scan) {
  typedef typename lanes_of<W>::floats floats;
  typedef typename lanes_of<W>::ints ints;
  const double fo_wide = static_cast<double>(fo);
  const double fomin_wide = static_cast<double>(fomin);
  const int32_t* marker = scan->current.routes.marker.data();
  const int32_t* tabu_row = scan->tabu_mark.data();
  ints lane;
  for (int32_t k = 0; k < W; ++k) lane[k] = k;
  float best = no_admissible_move;
  std::size_t next = 0;
  for (int32_t i = 1; i <= m - 3; ++i) {
    const float* deltas = swap_row_deltas(scan->current, i, penalty_weight, fo, &scan->row);
    const pair_range tabu_pairs = row_pairs(*scan, &next, i);
    set_marks(scan, tabu_pairs, -1);
    for (int32_t j = i + 1; j <= m - 2; j += W) {
      floats d;
      ints tabu, zero;
      load_lanes(deltas + j, d);
      load_lanes(tabu_row + j, tabu);
      load_lanes(marker + j, zero);
      ints admissible = (lane + j <= m - 2) & ~(zero & marker[i]);
      const ints tabu_lanes = admissible & (tabu != 0);
      if (any_lane(tabu_lanes)) {
        ints aspires;
        aspiring<W>(d, fo_wide, fomin_wide, aspires);
        admissible &= ~tabu_lanes | aspires;
      }
      const ints taken = admissible & (d < best);
      if (!any_lane(taken)) continue;
      for (int32_t k = 0; k < W; ++k) {
        if (taken[k] == 0 || !(d[k] < best)) continue;
        *no1 = i;
        *no2 = j + k;
        best = d[k];
      }
    }
    set_marks(scan, tabu_pairs, 0);
  }
  *delta = best;
}

// ---- The filtered method: estimates first, full sums for the few --------

// The estimates of row i (model/swap_estimate.h) into scan->estimates, and
// their smallest over the pairs that are not two depot markers, and over
// those of them that are not tabu either (the row's tabu pairs marked).
template <int32_t W>
[[gnu::always_inline]] inline void estimate_lanes(fast_scan* scan, int32_t i,
                                                  int32_t penalty_weight, double base,
                                                  double* least, double* least_free) {
  const vector_evaluation& e = scan->current;
  const int32_t m = e.m;
  swap_row* r = &scan->row;
  int32_t* penalty = r->penalty.data();
  for (int32_t j = i + 1; j <= m - 2; j += W)
    row_kernels::block_penalty<W>(e.routes, *r, i, j, penalty_weight, penalty);
  const position_distances& t = r->table;
  const float* from_before_i = t.forward.data() + at(i - 1) * at(t.stride);
  const float* from_i = t.forward.data() + at(i) * at(t.stride);
  const float* to_i = t.backward.data() + at(i) * at(t.stride);
  const float* to_after_i = t.backward.data() + at(i + 1) * at(t.stride);
  const double* out = scan->estimate.pair_out.data();
  const int32_t* marker = e.routes.marker.data();
  const int32_t* mark = scan->tabu_mark.data();
  double* estimate = scan->estimates.data();
  const auto wide = [](float x) { return static_cast<double>(x); };
  // Adjacent positions: new legs v[i-1] -> v[i+1] -> v[i] -> v[i+2] for
  // legs i, i + 1 and i + 2; base has taken legs i and i + 1 out.
  const int32_t next = i + 1;
  const double in = (wide(from_before_i[next]) + wide(to_i[next])) + wide(from_i[next + 1]);
  estimate[next] = static_cast<double>(penalty[next]) + (base + (in - wide(e.leg[at(next + 1)])));
  const bool adjacent_valid = !(marker[i] != 0 && marker[next] != 0);
  const double none = INFINITY;
  double low = adjacent_valid ? estimate[next] : none;
  double low_free = adjacent_valid && mark[next] == 0 ? estimate[next] : none;
  double_quad lows = none - double_quad{};
  double_quad lows_free = lows;
  const int_quad lane = {0, 1, 2, 3};
  const double_quad base_lanes = base - double_quad{};
  for (int32_t j = i + 2; j <= m - 2; j += 4) {
    float_quad a, b, c, d;
    load_lanes(from_before_i + j, a);  // new leg i: v[i-1] -> v[j]
    load_lanes(to_after_i + j, b);     // new leg i + 1: v[j] -> v[i+1]
    load_lanes(to_i + j - 1, c);       // new leg j: v[j-1] -> v[i]
    load_lanes(from_i + j + 1, d);     // new leg j + 1: v[i] -> v[j+1]
    const double_quad legs_in =
        (__builtin_convertvector(a, double_quad) + __builtin_convertvector(b, double_quad)) +
        (__builtin_convertvector(c, double_quad) + __builtin_convertvector(d, double_quad));
    double_quad legs_out;
    int_quad p, zero, tabu;
    load_lanes(out + j, legs_out);
    load_lanes(penalty + j, p);
    load_lanes(marker + j, zero);
    load_lanes(mark + j, tabu);
    const double_quad x =
        __builtin_convertvector(p, double_quad) + (base_lanes + (legs_in - legs_out));
    store_lanes(x, estimate + j);
    const int_quad valid = (lane + j <= m - 2) & ~(zero & marker[i]);
    const long_quad counted = __builtin_convertvector(valid, long_quad);
    const long_quad counted_free = __builtin_convertvector(valid & ~tabu, long_quad);
    const double_quad y = counted ? x : none - double_quad{};
    const double_quad y_free = counted_free ? x : none - double_quad{};
    lows = y < lows ? y : lows;
    lows_free = y_free < lows_free ? y_free : lows_free;
  }
  for (int32_t k = 0; k < 4; ++k) {
    if (lows[k] < low) low = lows[k];
    if (lows_free[k] < low_free) low_free = lows_free[k];
  }
  *least = low;
  *least_free = low_free;
}

// The legs' size the swap (i, j) moves in and out (M of the bound).
double moved_size(const fast_scan& scan, int32_t i, int32_t j) {
  const position_distances& t = scan.row.table;
  const auto size = [](float x) { return std::fabs(static_cast<double>(x)); };
  const std::size_t stride = at(t.stride);
  const float* leg = scan.current.leg.data();
  const double row_legs = size(leg[i]) + size(leg[i + 1]);
  if (j == i + 1)
    return row_legs + size(leg[i + 2]) + size(t.forward[at(i - 1) * stride + at(j)]) +
           size(t.backward[at(i) * stride + at(j)]) + size(t.forward[at(i) * stride + at(j + 1)]);
  return row_legs + scan.estimate.pair_size[at(j)] +
         size(t.forward[at(i - 1) * stride + at(j)]) +
         size(t.backward[at(i + 1) * stride + at(j)]) +
         size(t.backward[at(i) * stride + at(j - 1)]) +
         size(t.forward[at(i) * stride + at(j + 1)]);
}

// The exact delta of the swap (i, j): total_distance's running sum of the
// swapped vector, from the prefix before leg i on, in order.
float summed_delta(const fast_scan& scan, int32_t i, int32_t j, int32_t penalty, float fo) {
  const vector_evaluation& e = scan.current;
  const position_distances& t = scan.row.table;
  const std::size_t stride = at(t.stride);
  const float* leg = e.leg.data();
  float s = e.prefix[at(i - 1)] + t.forward[at(i - 1) * stride + at(j)];
  if (j == i + 1) {
    s = s + t.backward[at(i) * stride + at(j)];     // v[j] -> v[i]
    s = s + t.forward[at(i) * stride + at(j + 1)];  // v[i] -> v[j+1]
  } else {
    s = s + t.backward[at(i + 1) * stride + at(j)];  // v[j] -> v[i+1]
    for (int32_t l = i + 2; l < j; ++l) s = s + leg[l];
    s = s + t.backward[at(i) * stride + at(j - 1)];  // v[j-1] -> v[i]
    s = s + t.forward[at(i) * stride + at(j + 1)];   // v[i] -> v[j+1]
  }
  for (int32_t l = j + 2; l <= e.m - 1; ++l) s = s + leg[l];
  return delta_from(penalty, s, fo);
}

// The reference's rule over the few candidates that can matter.  A
// candidate is skipped when its estimate less its allowance is at least
// `limit`, a single-precision value: its delta is then at least limit
// (model/swap_estimate.h).  limit is the best delta taken so far, or less:
// before any is taken, the next float above the delta of an admissible pair
// (the final best is at most that delta, so a delta at or above the next
// float can be neither the smallest nor a tie with it), or
// no_admissible_move, which no delta at or above is ever taken against.
template <int32_t W>
[[gnu::always_inline]] inline void scan_filtered(int32_t* no1, int32_t* no2, float* delta,
                                                 int32_t m, float fo, int32_t penalty_weight,
                                                 float fomin, fast_scan* scan) {
  const swap_estimate& s = scan->estimate;
  const vector_evaluation& e = scan->current;
  const int32_t* marker = e.routes.marker.data();
  const int32_t* mark = scan->tabu_mark.data();
  const double* estimate = scan->estimates.data();
  const int32_t* penalty = scan->row.penalty.data();
  // First pass: the smallest estimates of every row.
  std::size_t next = 0;
  int32_t likely = 0;  // the row with the smallest estimate of a non-tabu pair
  for (int32_t i = 1; i <= m - 3; ++i) {
    const pair_range tabu_pairs = row_pairs(*scan, &next, i);
    set_marks(scan, tabu_pairs, -1);
    estimate_lanes<W>(scan, i, penalty_weight, estimate_row(s, e, i, fo).base, &scan->least[at(i)],
                      &scan->least_free[at(i)]);
    set_marks(scan, tabu_pairs, 0);
    if (likely == 0 || scan->least_free[at(i)] < scan->least_free[at(likely)]) likely = i;
  }
  // The delta of the likeliest admissible pair bounds the best from above:
  // a delta at or above the next float above it can be neither the
  // smallest nor a tie with it.
  float limit = no_admissible_move;
  if (likely != 0 && scan->least_free[at(likely)] < INFINITY) {
    next = 0;
    const pair_range tabu_pairs = row_pairs(*scan, &next, likely);
    set_marks(scan, tabu_pairs, -1);
    double ignored, lowest;
    estimate_lanes<W>(scan, likely, penalty_weight, estimate_row(s, e, likely, fo).base, &ignored,
                      &lowest);
    int32_t j = likely + 1;
    while (j < m - 2 && !(estimate[j] == lowest && mark[j] == 0 && !(marker[likely] != 0 && marker[j] != 0)))
      ++j;
    const float known = summed_delta(*scan, likely, j, penalty[j], fo);
    ++scan->summed;
    set_marks(scan, tabu_pairs, 0);
    if (known < no_admissible_move) limit = std::nextafter(known, INFINITY);
  }
  // Second pass, in scan order: the rows and pairs that can still be taken.
  const double fo_wide = static_cast<double>(fo);
  const double fomin_wide = static_cast<double>(fomin);
  float best = no_admissible_move;
  next = 0;
  for (int32_t i = 1; i <= m - 3; ++i) {
    const row_estimate row = estimate_row(s, e, i, fo);
    if (!(scan->least[at(i)] - row.allowance < static_cast<double>(limit))) continue;
    const pair_range tabu_pairs = row_pairs(*scan, &next, i);
    set_marks(scan, tabu_pairs, -1);
    double least, least_free;
    estimate_lanes<W>(scan, i, penalty_weight, row.base, &least, &least_free);
    for (int32_t j = i + 1; j <= m - 2; ++j) {
      if (!(estimate[j] - row.allowance < static_cast<double>(limit))) continue;
      if (marker[i] != 0 && marker[j] != 0) continue;
      const double tight = (row.fixed + row.per_moved * moved_size(*scan, i, j)) * (1.0 + 0x1p-40);
      if (!(estimate[j] - tight < static_cast<double>(limit))) continue;
      const float d = summed_delta(*scan, i, j, penalty[j], fo);
      ++scan->summed;
      // Aspiration: fo + delta unrounded, strictly below the best.
      if (mark[j] != 0 && !(fo_wide + static_cast<double>(d) < fomin_wide)) continue;
      if (!(d < best)) continue;
      *no1 = i;
      *no2 = j;
      best = d;
      if (best < limit) limit = best;
    }
    set_marks(scan, tabu_pairs, 0);
  }
  *delta = best;
}

__attribute__((target("avx2"))) void scan_avx2(int32_t* no1, int32_t* no2, float* delta,
                                                int32_t m, float fo, int32_t penalty_weight,
                                                float fomin, fast_scan* scan) {
  if (scan->method == scan_method::filtered)
    scan_filtered<8>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
  else
    scan_rows<8>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
}

void scan_baseline(int32_t* no1, int32_t* no2, float* delta, int32_t m, float fo,
                   int32_t penalty_weight, float fomin, fast_scan* scan) {
  if (scan->method == scan_method::filtered)
    scan_filtered<4>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
  else
    scan_rows<4>(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
}

}  // namespace

bool start_fast_scan(int32_t m, const int32_t* v, float* const* dist, const int32_t* demand,
                     int32_t capacity, fast_scan* scan) {
  try {
    copy_distances(dist, nodes_of(m, v), &scan->distances);
    start_evaluation(m, v, scan->distances, demand, capacity, &scan->current);
    start_swap_row(m, &scan->row);
    start_tabu_index(m, &scan->index);
    start_swap_estimate(m, &scan->estimate);
    const std::size_t padded = at(m + row_kernels::padding);
    scan->tabu_mark.assign(padded, 0);
    scan->estimates.assign(padded, 0.0);
    scan->least.assign(at(m), 0.0);
    scan->least_free.assign(at(m), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan) {
  evaluate_vector(current, scan->distances, demand, &scan->current);
  start_rows(current, scan->distances, scan->current, &scan->row);
  sort_pairs(scan);
  const scan_method chosen = scan->method;
  if (chosen == scan_method::filtered) {
    fill_swap_estimate(scan->current, scan->distances.largest, &scan->estimate);
    if (!scan->estimate.bounded) scan->method = scan_method::rows;  // no estimate holds
  }
  if (scan->row.baseline || !avx2_available())
    scan_baseline(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
  else
    scan_avx2(no1, no2, delta, m, fo, penalty_weight, fomin, scan);
  scan->method = chosen;
}
