// The SIMD kernels of the row evaluation (model/swap_row.h), templates over
// the lanes per vector W (model/lanes.h); only swap_row.cpp and the tabu
// search's fast scan include this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/fast_evaluation.h"
#include "model/lanes.h"
#include "model/row_tables.h"

namespace cvrp {

namespace row_kernels {

constexpr int32_t tail_offset = 8;  // tail_legs[l + 8] holds leg l, l >= -8
constexpr int32_t padding = 64;     // room past m - 1 for the widest batch

// Blocks of W lanes in one batch: as many independent chains of additions
// as the registers hold, so that they hide each other's latency.
template <int32_t W>
constexpr int32_t max_blocks = W == 8 ? 7 : 8;

inline std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

// Adds tail[step + k] to lane k of every block, for step = *step to end - 1.
template <int32_t W, int32_t blocks>
[[gnu::always_inline]] inline void add_tail_legs(const float* tail, int32_t* step, int32_t end,
                                                 typename lanes_of<W>::floats* s) {
  typename lanes_of<W>::floats x;
  for (; *step < end; ++*step) {
    load_lanes(tail + *step, x);
#pragma GCC unroll 8
    for (int32_t g = 0; g < blocks; ++g) s[g] = s[g] + x;
  }
}

// The move deltas of the swapped vectors of lanes j0 to j0 + W x blocks - 1,
// from their total_distance and their penalties.
//
// Lane k of block g stands for j = j0 + W g + k.  It starts from the prefix
// and its new legs i and i + 1 (those of new_swap_legs, model/swap_legs.h,
// read here from the position tables); at step t it adds leg j0 + t + k, which is
// the same for every block, so one load serves them all; the steps W g and
// W g + 1 bring block g to its own legs j and j + 1, which it takes instead.
// Where the leg a lane would add lies before i + 2 or past m - 1 the tail
// holds +0, and a running sum that starts at +0 is never -0, so adding +0
// changes no bit: every lane makes total_distance's additions in its order.
template <int32_t W, int32_t blocks>
[[gnu::always_inline]] inline void batch_deltas(const float* tail, const position_distances& t,
                                                float start, int32_t i, int32_t j0, int32_t m,
                                                const int32_t* penalty, double fo, float* out) {
  typedef typename lanes_of<W>::floats floats;
  const float* from_before_i = t.forward.data() + at(i - 1) * at(t.stride);
  const float* from_i = t.forward.data() + at(i) * at(t.stride);
  const float* to_i = t.backward_rows() + at(i) * at(t.stride);
  const float* to_after_i = t.backward_rows() + at(i + 1) * at(t.stride);
  const bool adjacent = j0 == i + 1;  // lane 0 of block 0 swaps i and i + 1
  floats s[blocks], x, y;
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
    splat(start, s[g]);
    load_lanes(from_before_i + j0 + W * g, x);
    s[g] = s[g] + x;
    load_lanes(to_after_i + j0 + W * g, x);
    if (g == 0 && adjacent) x[0] = to_i[i + 1];  // leg i + 1 runs v[j] -> v[i]
    s[g] = s[g] + x;
  }
  const float* legs = tail + j0;
  int32_t step = i + 3 - W - j0;  // the last lane of block 0 reaches leg i + 2
  add_tail_legs<W, blocks>(legs, &step, 0, s);
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
    load_lanes(legs + W * g, x);
    load_lanes(to_i + j0 + W * g - 1, y);  // new leg j: v[j - 1] -> v[i]
    if (g == 0 && adjacent) y[0] = 0.0f;   // which the adjacent lane had as leg i + 1
#pragma GCC unroll 8
    for (int32_t h = 0; h < blocks; ++h) s[h] = s[h] + (h == g ? y : x);
    load_lanes(legs + W * g + 1, x);
    load_lanes(from_i + j0 + W * g + 1, y);  // new leg j + 1: v[i] -> v[j + 1]
#pragma GCC unroll 8
    for (int32_t h = 0; h < blocks; ++h) s[h] = s[h] + (h == g ? y : x);
    step = W * g + 2;
    add_tail_legs<W, blocks>(legs, &step, g + 1 < blocks ? W * (g + 1) : m - j0, s);
  }
  // The deltas as delta_from forms them: (penalty + distance) - fo in
  // double, rounded once; four lanes of doubles at a time.
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
#pragma GCC unroll 2
    for (int32_t first = 0; first < W; first += 4) {
      const int32_t j = j0 + W * g + first;
      int_quad p;
      float_quad d;
      load_lanes(penalty + j, p);
      quad_of(s[g], first, d);
      const double_quad wide =
          __builtin_convertvector(p, double_quad) + __builtin_convertvector(d, double_quad) - fo;
      store_lanes(__builtin_convertvector(wide, float_quad), out + j);
    }
  }
}

// Load above capacity, or 0, lane by lane, added to `sum`.
template <typename ints>
[[gnu::always_inline]] inline void add_over(const ints& load, int32_t capacity, ints& sum) {
  sum += (load - capacity) & (load > capacity);
}

// capacity_excess x penalty_weight of the swapped vectors of lanes j to
// j + W - 1: the cases of excess_after_swap, every case formed and the right
// one kept per lane.
template <int32_t W>
[[gnu::always_inline]] inline void block_penalty(const route_loads& e, const swap_row& w, int32_t i,
                                                 int32_t j, int32_t penalty_weight, int32_t* out) {
  typedef typename lanes_of<W>::ints ints;
  const int32_t c = e.capacity;
  const int32_t x = e.excess;
  ints marker, route, dem, cum, load_j, load_before, over_load, over_before, none{};
  load_lanes(&e.marker[at(j)], marker);
  load_lanes(&e.route[at(j)], route);
  load_lanes(&e.dem[at(j)], dem);
  load_lanes(&e.cum[at(j)], cum);
  load_lanes(&w.load[at(j)], load_j);
  load_lanes(&w.load_before[at(j)], load_before);
  load_lanes(&w.over[at(j)], over_load);
  load_lanes(&w.over_before[at(j)], over_before);
  const int32_t ri = e.route[at(i)];
  const int32_t li = w.load[at(i)];
  const int32_t oi = w.over[at(i)];
  ints r;
  if (e.marker[at(i)] == 0) {
    // A customer at i: with a customer at j (no change within one route),
    // or with a zero at j that closes i's route or one farther on.
    const int32_t di = e.dem[at(i)];
    const int32_t before_i = e.cum[at(i)] - di;
    const int32_t after_i = li - e.cum[at(i)];
    const int32_t cut = x - oi + load_over(before_i, c);
    ints moved = x - oi - over_load;
    add_over(li - di + dem, c, moved);
    add_over(load_j - dem + di, c, moved);
    ints closing = cut - over_load;
    add_over(after_i + di + load_j, c, closing);
    ints farther = cut - over_before - over_load + load_over(after_i, c);
    add_over(load_before + di + load_j, c, farther);
    const ints customer = route == ri ? none + x : moved;
    const ints zero = route == ri + 1 ? closing : farther;
    r = marker != 0 ? zero : customer;
  } else {
    // A zero at i: the customer at j is in the route it opens, or farther.
    const int32_t lb = w.load_before[at(i)];
    const int32_t joined = x - w.over_before[at(i)] - oi;
    ints same = none + joined;
    add_over(lb + cum, c, same);
    add_over(li - cum, c, same);
    ints farther = joined - over_load;
    add_over(lb + dem + li, c, farther);
    add_over(cum - dem, c, farther);
    add_over(load_j - cum, c, farther);
    r = route == ri ? same : farther;
  }
  store_lanes(r * penalty_weight, out + j);
}

// The whole row: penalties, then batches of distances and deltas.
template <int32_t W>
[[gnu::always_inline]] inline const float* row_deltas(const vector_evaluation& e, int32_t i,
                                                      int32_t penalty_weight, float fo,
                                                      swap_row* r) {
  const int32_t m = e.m;
  const float* tail = r->tail_legs.data() + tail_offset;
  int32_t* penalty = r->penalty.data();
  float* delta = r->delta.data();
  for (int32_t j = i + 1; j <= m - 2; j += W)
    block_penalty<W>(e.routes, *r, i, j, penalty_weight, penalty);
  const float start = e.prefix[at(i - 1)];
  const double wide_fo = static_cast<double>(fo);
  const position_distances& t = r->table;
  constexpr int32_t batch = W * max_blocks<W>;
  for (int32_t j0 = i + 1; j0 <= m - 2; j0 += batch) {
    const int32_t left = m - 1 - j0;  // lanes j0 to m - 2
    switch (left >= batch ? max_blocks<W> : (left + W - 1) / W) {
      case 1: batch_deltas<W, 1>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 2: batch_deltas<W, 2>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 3: batch_deltas<W, 3>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 4: batch_deltas<W, 4>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 5: batch_deltas<W, 5>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 6: batch_deltas<W, 6>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      case 7: batch_deltas<W, 7>(tail, t, start, i, j0, m, penalty, wide_fo, delta); break;
      default: batch_deltas<W, max_blocks<W>>(tail, t, start, i, j0, m, penalty, wide_fo, delta);
    }
  }
  return delta;
}

}  // namespace row_kernels

}  // namespace cvrp
