#include "tabu/fast_scan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "model/lanes.h"
#include "model/objective.h"
#include "model/row_kernels.h"
#include "model/swap_legs.h"
#include "tabu/swap_scan.h"

namespace cvrp {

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
                                             const int32_t* v, float fo, int32_t penalty_weight,
                                             float fomin, fast_scan* scan) {
  // The position tables, had at the first use of the method.
  if (scan->row.table.forward.empty()) {
    start_position_tables(&scan->row, scan->distances->symmetric);
    start_rows(v, *scan->distances, scan->current, &scan->row);
  }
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
        ints aspires{};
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

// True when some lane of a comparison's result is set: a fold of the
// lanes in registers (a copy through memory would stall on the store).
template <int32_t W>
[[gnu::always_inline]] inline bool any_of(const typename lanes_of<W>::ints& mask) {
  if constexpr (W == 8) {
    const long_quad words = __builtin_bit_cast(long_quad, mask);
    const long_quad half = words | __builtin_shufflevector(words, words, 2, 3, 2, 3);
    return (half[0] | half[1]) != 0;
  } else {
    typedef int64_t long_pair __attribute__((vector_size(16)));
    const long_pair words = __builtin_bit_cast(long_pair, mask);
    return (words[0] | words[1]) != 0;
  }
}

// The same for four lanes of doubles.
[[gnu::always_inline]] inline bool any_of_quad(const long_quad& mask) {
  const long_quad half = mask | __builtin_shufflevector(mask, mask, 2, 3, 2, 3);
  return (half[0] | half[1]) != 0;
}

template <int32_t W>
struct loose_lanes {  // W floats at any address of a float
  typedef float floats __attribute__((vector_size(W * sizeof(float)), aligned(4), may_alias));
};

// The first sieve (single_estimate) of lanes j to j + W - 1 of row i: the
// new legs read in the rows of the table, less the legs they replace, plus
// the row's base; single_estimate_error bounds how far it lies from the
// estimate.
template <int32_t W>
[[gnu::always_inline]] inline void sieve_lanes(const float* from_before_i, const float* to_after_i,
                                               const float* to_i, const float* from_i,
                                               const float* out,
                                               const typename lanes_of<W>::floats& base, int32_t j,
                                               typename lanes_of<W>::floats& r) {
  typedef typename loose_lanes<W>::floats loose;
  typedef typename lanes_of<W>::floats floats;
  const floats a = *reinterpret_cast<const loose*>(from_before_i + j);  // v[i-1] -> v[j]
  const floats b = *reinterpret_cast<const loose*>(to_after_i + j);     // v[j] -> v[i+1]
  const floats c = *reinterpret_cast<const loose*>(to_i + j - 1);       // v[j-1] -> v[i]
  const floats d = *reinterpret_cast<const loose*>(from_i + j + 1);     // v[i] -> v[j+1]
  const floats out_lanes = *reinterpret_cast<const loose*>(out + j);
  single_estimate(base, a, b, c, d, out_lanes, r);
}

typedef double loose_double_quad __attribute__((vector_size(32), aligned(8), may_alias));

// The estimates without penalty of lanes j to j + 3 of row i, in double:
// the same operations in the same order as the scalar form, lane by lane.
[[gnu::always_inline]] inline void estimate_lanes(const float* from_before_i,
                                                  const float* to_after_i, const float* to_i,
                                                  const float* from_i, const double* out,
                                                  const double_quad& base, int32_t j,
                                                  double_quad& r) {
  typedef loose_lanes<4>::floats loose;
  const float_quad a = *reinterpret_cast<const loose*>(from_before_i + j);
  const float_quad b = *reinterpret_cast<const loose*>(to_after_i + j);
  const float_quad c = *reinterpret_cast<const loose*>(to_i + j - 1);
  const float_quad d = *reinterpret_cast<const loose*>(from_i + j + 1);
  const double_quad legs_in =
      (__builtin_convertvector(a, double_quad) + __builtin_convertvector(b, double_quad)) +
      (__builtin_convertvector(c, double_quad) + __builtin_convertvector(d, double_quad));
  r = base + (legs_in - *reinterpret_cast<const loose_double_quad*>(out + j));
}

// The rows of the distances from and to the entry of position p: of the
// position tables when the scan has them, else of the near rows
// (fast_scan::near_rows: three `from` rows, then two `to`).
std::size_t near_stride(const fast_scan& scan) { return at(scan.current.m + row_kernels::padding); }

const float* from_row(const fast_scan& scan, int32_t p) {
  const position_distances& t = scan.row.table;
  if (!t.forward.empty()) return t.forward.data() + at(p) * at(t.stride);
  return scan.near_rows.data() + at(p % 3) * near_stride(scan);
}

const float* to_row(const fast_scan& scan, int32_t p) {
  if (scan.distances->symmetric) return from_row(scan, p);
  const position_distances& t = scan.row.table;
  if (!t.forward.empty()) return t.backward.data() + at(p) * at(t.stride);
  return scan.near_rows.data() + (3 + at(p % 2)) * near_stride(scan);
}

// Gathers row p (from, or to) of the positions q >= first - 1 of v; past
// m - 1 the row holds zeros.
void gather_row(fast_scan* scan, const int32_t* v, int32_t p, bool to) {
  const distance_copy& d = *scan->distances;
  const int32_t m = scan->current.m;
  float* row = const_cast<float*>(to ? to_row(*scan, p) : from_row(*scan, p));
  const float* source = (to ? d.by_column.data() : d.by_row.data()) + at(v[p]) * at(d.nodes);
  for (int32_t q = p > 0 ? p - 1 : 0; q < m; ++q) row[q] = source[v[q]];
}

// Readies the near rows for row i: from rows i - 1 to i + 1 and to rows i
// and i + 1; each is gathered once, as the rows go up.
void ready_near_rows(fast_scan* scan, const int32_t* v, int32_t i) {
  if (!scan->row.table.forward.empty()) return;  // the tables hold them all
  const int32_t m = scan->current.m;
  const bool symmetric = scan->distances->symmetric;
  for (int32_t p = i == 1 ? 0 : i + 1; p <= i + 1 && p < m; ++p) gather_row(scan, v, p, false);
  if (symmetric) return;
  for (int32_t p = i == 1 ? 1 : i + 1; p <= i + 1 && p < m; ++p) gather_row(scan, v, p, true);
}

// What the first pass carries from row to row.
struct filter_state {
  double upper = INFINITY;                // the smallest upper bound of an admissible pair so far
  double threshold = no_admissible_move;  // the next float above float(upper), at most 2^31
};

// Row i of the first pass.  Each pair's estimate without its penalty comes
// from the row's legs in SIMD lanes; as penalties are >= 0 (a weight >= 0
// times an excess >= 0) and rounding is monotone, a pair whose estimate
// without the penalty is at or above `cut` (the threshold plus the row's
// allowance) has its whole estimate there too, and is dropped.  The rare
// others get their penalty and are kept in scan->candidates when their
// estimate is below cut; those that are admissible lower the threshold.
// Lanes past m - 2 estimate +infinity (pair_out holds -infinity there).
template <int32_t W>
[[gnu::always_inline]] inline void filter_row(fast_scan* scan, const int32_t* v, int32_t i,
                                              int32_t penalty_weight, const row_estimate& row,
                                              filter_state* f) {
  const vector_evaluation& e = scan->current;
  const int32_t m = e.m;
  const float* from_before_i = from_row(*scan, i - 1);
  const float* from_i = from_row(*scan, i);
  const float* to_i = to_row(*scan, i);
  const float* to_after_i = to_row(*scan, i + 1);
  // With the position tables the next row's rows stream in meanwhile (rows
  // start a new page each, where the processor's own prefetch stops).
  const bool tables = !scan->row.table.forward.empty();
  const float* next_to = to_after_i + (tables ? at(scan->row.table.stride) : 0);
  const float* next_from = from_i + (tables ? at(scan->row.table.stride) : 0);
  const double* out = scan->estimate.pair_out.data();
  const int32_t* marker = e.routes.marker.data();
  const int32_t* mark = scan->tabu_mark.data();
  const auto wide = [](float x) { return static_cast<double>(x); };
  double cut = f->threshold + row.allowance;
  const auto consider = [&](int32_t j, double without_penalty, int32_t penalty) {
    if (marker[i] != 0 && marker[j] != 0) return;  // two depot markers
    const double x = static_cast<double>(penalty) + without_penalty;
    if (!(x < cut)) return;
    scan->candidates.push_back({i, j, penalty, mark[j], x});
    if (mark[j] != 0 || !(x + row.allowance < f->upper)) return;
    f->upper = x + row.allowance;
    const float above = std::nextafter(static_cast<float>(f->upper), INFINITY);
    if (above < no_admissible_move) f->threshold = above;
    cut = f->threshold + row.allowance;
  };
  // Adjacent positions: new legs v[i-1] -> v[i+1] -> v[i] -> v[i+2] for
  // legs i, i + 1 and i + 2; base has taken legs i and i + 1 out.
  const int32_t next = i + 1;
  const double in = (wide(from_before_i[next]) + wide(to_i[next])) + wide(from_i[next + 1]);
  const double adjacent = row.base + (in - wide(e.leg[at(next + 1)]));
  if (adjacent < cut && !(marker[i] != 0 && marker[next] != 0))
    consider(next, adjacent, excess_after_swap(e.routes, v, i, next) * penalty_weight);
  // The sieve lets through every lane whose z may be below cut: y below
  // cut plus its own error, rounded up to a float above.
  typedef typename lanes_of<W>::floats floats;
  const float* out_single = scan->estimate.pair_out_single.data();
  const double sieve_error = single_estimate_error(scan->estimate, row.base);
  const auto sieve_cut = [&] {
    return std::nextafter(static_cast<float>(cut + sieve_error), INFINITY);
  };
  floats base, cuts;
  splat(static_cast<float>(row.base), base);
  const double_quad wide_base = row.base - double_quad{};
  splat(sieve_cut(), cuts);
  for (int32_t j = i + 2; j <= m - 2; j += W) {
    __builtin_prefetch(next_to + j + 64);
    __builtin_prefetch(next_from + j + 64);
    floats y;
    sieve_lanes<W>(from_before_i, to_after_i, to_i, from_i, out_single, base, j, y);
    if (!any_of<W>(y < cuts)) continue;
    // Rare: the block's penalties, then its estimates in double, four lanes
    // at a time, and the lanes below cut one by one.
    int32_t* penalty = scan->row.penalty.data();
    row_kernels::block_penalty<W>(e.routes, scan->row, i, j, penalty_weight, penalty);
    const double_quad cut_lanes = cut - double_quad{};
#pragma GCC unroll 2
    for (int32_t q = j; q < j + W; q += 4) {
      double_quad z;
      estimate_lanes(from_before_i, to_after_i, to_i, from_i, out, wide_base, q, z);
      int_quad p;
      load_lanes(penalty + q, p);
      const double_quad x = __builtin_convertvector(p, double_quad) + z;
      if (!any_of_quad(x < cut_lanes)) continue;
      for (int32_t k = 0; k < 4; ++k) consider(q + k, z[k], penalty[q + k]);
    }
    splat(sieve_cut(), cuts);
  }
}

// The pairs of every row that the filter keeps, in scan order, with
// thresholds from the smallest upper bound U of an admissible pair met so
// far: the final best is at most the delta of that pair, which rounds from
// at most U, so a delta at or above the next float above float(U) can be
// neither the smallest nor a tie with it.  False when more pairs pass than
// `room` (a plateau of near ties): then no filter helps.
template <int32_t W>
[[gnu::always_inline]] inline bool keep_candidates(int32_t m, const int32_t* v, float fo,
                                                   int32_t penalty_weight, std::size_t room,
                                                   fast_scan* scan) {
  const swap_estimate& s = scan->estimate;
  const vector_evaluation& e = scan->current;
  scan->candidates.clear();
  filter_state f;
  std::size_t next = 0;
  for (int32_t i = 1; i <= m - 3; ++i) {
    const row_estimate row = estimate_row(s, e, i, fo);
    const pair_range tabu_pairs = row_pairs(*scan, &next, i);
    ready_near_rows(scan, v, i);
    set_marks(scan, tabu_pairs, -1);
    filter_row<W>(scan, v, i, penalty_weight, row, &f);
    set_marks(scan, tabu_pairs, 0);
    if (scan->candidates.size() <= room) continue;
    // Keep only what the latest threshold still lets through.
    std::size_t kept = 0;
    for (const scan_candidate& c : scan->candidates)
      if (c.estimate - estimate_row(s, e, c.i, fo).allowance < f.threshold)
        scan->candidates[kept++] = c;
    scan->candidates.resize(kept);
    if (kept > room / 2) return false;
  }
  return true;
}

// The exact delta of the swap (i, j): total_distance's running sum of the
// swapped vector, from the prefix before leg i on, in order.
float summed_delta(const fast_scan& scan, const int32_t* v, int32_t i, int32_t j, int32_t penalty,
                   float fo) {
  const vector_evaluation& e = scan.current;
  const distance_copy& d = *scan.distances;
  const auto dist = [&](int32_t a, int32_t b) { return d.by_row[at(a) * at(d.nodes) + at(b)]; };
  const float* leg = e.leg.data();
  const swap_legs n = new_swap_legs(v, i, j, dist);
  float s = e.prefix[at(i - 1)] + n.leg[0];
  if (n.adjacent) {
    s = s + n.leg[1];
    s = s + n.leg[2];
  } else {
    s = s + n.leg[1];
    for (int32_t l = i + 2; l < j; ++l) s = s + leg[l];
    s = s + n.leg[2];
    s = s + n.leg[3];
  }
  for (int32_t l = j + 2; l <= e.m - 1; ++l) s = s + leg[l];
  return delta_from(penalty, s, fo);
}

// The reference's rule over the kept pairs, in scan order.  A pair is
// skipped when its estimate less its allowance, rounded to single
// precision, is at least `limit`: its delta, rounded from at least that
// value, is then at least limit too (model/swap_estimate.h).  So a tie with
// the best, which the rule never takes, costs no full sum when the
// allowance is below half a unit in the last place of the delta.  limit is the best delta taken so
// far, or less: before any is taken, the next float above the delta of one admissible kept pair
// (the final best is at most that delta), or no_admissible_move, which no delta at or above is ever
// taken against.
template <int32_t W>
[[gnu::always_inline]] inline bool scan_filtered(int32_t* no1, int32_t* no2, float* delta,
                                                 int32_t m, const int32_t* v, float fo,
                                                 int32_t penalty_weight, float fomin,
                                                 fast_scan* scan) {
  // Penalties below 0 (a weight below 0) would break the first pass's test.
  if (penalty_weight < 0) return false;
  const std::size_t room = 16 * static_cast<std::size_t>(m) + 1024;
  if (!keep_candidates<W>(m, v, fo, penalty_weight, room, scan)) return false;
  const std::vector<scan_candidate>& kept = scan->candidates;
  scan->kept += static_cast<int64_t>(kept.size());
  // The kept admissible pair of the smallest estimate: the likeliest best.
  std::size_t likely = kept.size();
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (kept[k].tabu == 0 && (likely == kept.size() || kept[k].estimate < kept[likely].estimate))
      likely = k;
  float limit = no_admissible_move;
  float known = 0.0f;
  if (likely < kept.size()) {
    const scan_candidate& c = kept[likely];
    known = summed_delta(*scan, v, c.i, c.j, c.penalty, fo);
    ++scan->summed;
    if (known < no_admissible_move) limit = std::nextafter(known, INFINITY);
  }
  const swap_estimate& s = scan->estimate;
  const double fo_wide = static_cast<double>(fo);
  const double fomin_wide = static_cast<double>(fomin);
  float best = no_admissible_move;
  row_estimate row{};
  int32_t row_of = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const scan_candidate& c = kept[k];
    if (c.i != row_of) {
      row = estimate_row(s, scan->current, c.i, fo);
      row_of = c.i;
    }
    if (!(static_cast<float>(c.estimate - row.allowance) < limit)) continue;
    // From the pair's own moved legs, unless no sum rounds (then M counts for nothing).
    const double tight = row.per_moved == 0.0 ? row.allowance
                                              : bound_of_swap(s, scan->current, *scan->distances, v,
                                                              c.i, c.j, c.penalty, fo)
                                                    .allowance;
    const float least = static_cast<float>(c.estimate - tight);  // the delta is at least this
    if (!(least < limit)) continue;
    // A tabu pair that cannot aspire even with its least delta is no candidate.
    if (c.tabu != 0 && !(fo_wide + static_cast<double>(least) < fomin_wide)) continue;
    float d = known;
    if (k != likely) {
      d = summed_delta(*scan, v, c.i, c.j, c.penalty, fo);
      ++scan->summed;
    }
    // Aspiration: fo + delta unrounded, strictly below the best.
    if (c.tabu != 0 && !(fo_wide + static_cast<double>(d) < fomin_wide)) continue;
    if (!(d < best)) continue;
    *no1 = c.i;
    *no2 = c.j;
    best = d;
    if (best < limit) limit = best;
  }
  *delta = best;
  return true;
}

__attribute__((target("avx2"))) void scan_avx2(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                                               const int32_t* v, float fo, int32_t penalty_weight,
                                               float fomin, fast_scan* scan) {
  if (scan->method != scan_method::filtered ||
      !scan_filtered<8>(no1, no2, delta, m, v, fo, penalty_weight, fomin, scan))
    scan_rows<8>(no1, no2, delta, m, v, fo, penalty_weight, fomin, scan);
}

void scan_baseline(int32_t* no1, int32_t* no2, float* delta, int32_t m, const int32_t* v, float fo,
                   int32_t penalty_weight, float fomin, fast_scan* scan) {
  if (scan->method != scan_method::filtered ||
      !scan_filtered<4>(no1, no2, delta, m, v, fo, penalty_weight, fomin, scan))
    scan_rows<4>(no1, no2, delta, m, v, fo, penalty_weight, fomin, scan);
}

}  // namespace

bool start_fast_scan(int32_t m, const int32_t* v, float* const* dist, const int32_t* demand,
                     int32_t capacity, fast_scan* scan, const distance_copy* shared) {
  try {
    scan->distances = shared;
    if (shared == nullptr || shared->nodes != nodes_of(m, v)) {
      copy_distances(dist, nodes_of(m, v), &scan->own_distances);
      scan->distances = &scan->own_distances;
    }
    start_evaluation(m, v, *scan->distances, demand, capacity, &scan->current);
    // The position tables (2 m^2 floats) are quicker to read than rows
    // gathered afresh, and small up to a few thousand positions; beyond,
    // the near rows keep a run's own memory O(m).
    const bool tables = m <= scan->tables_up_to;
    start_swap_row(m, &scan->row, false);
    if (tables) start_position_tables(&scan->row, scan->distances->symmetric);
    if (!tables) scan->near_rows.assign(5 * at(m + row_kernels::padding), 0.0f);
    start_tabu_index(m, &scan->index);
    start_swap_estimate(m, &scan->estimate);
    const std::size_t padded = at(m + row_kernels::padding);
    scan->tabu_mark.assign(padded, 0);
    scan->candidates.reserve(16 * at(m) + 1024 + at(m));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void fast_best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m,
                         const int32_t* current, float fo, int32_t penalty_weight,
                         const int32_t* demand, float fomin, fast_scan* scan) {
  evaluate_vector(current, *scan->distances, demand, &scan->current);
  start_rows(current, *scan->distances, scan->current, &scan->row);
  sort_pairs(scan);
  const scan_method chosen = scan->method;
  if (chosen == scan_method::filtered) {
    fill_swap_estimate(scan->current, scan->distances->largest, scan->distances->grain,
                       &scan->estimate);
    estimate_against(fo, &scan->estimate);
    if (!scan->estimate.bounded) scan->method = scan_method::rows;  // no estimate holds
  }
  if (scan->row.baseline || !avx2_available())
    scan_baseline(no1, no2, delta, m, current, fo, penalty_weight, fomin, scan);
  else
    scan_avx2(no1, no2, delta, m, current, fo, penalty_weight, fomin, scan);
  scan->method = chosen;
}

}  // namespace cvrp
