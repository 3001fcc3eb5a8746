#include "model/swap_row.h"

#include <cstddef>
#include <cstring>

#include "model/objective.h"

namespace {

// One block: lanes j0 to j0 + 7.  A batch of up to seven blocks runs side by
// side, so that their independent chains of additions hide each other's
// latency.
constexpr int32_t lanes = 8;
constexpr int32_t max_blocks = 7;
constexpr int32_t batch = lanes * max_blocks;
constexpr int32_t tail_offset = 8;  // tail_legs[l + 8] holds leg l, l >= -8
typedef float float_lanes __attribute__((vector_size(lanes * sizeof(float))));
typedef int32_t int_lanes __attribute__((vector_size(lanes * sizeof(int32_t))));
typedef float float_quad __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t int_quad __attribute__((vector_size(4 * sizeof(int32_t))));
typedef double double_quad __attribute__((vector_size(4 * sizeof(double))));

std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

// Lane vectors go by reference: passed by value their size would tie the
// calling convention to the target.
[[gnu::always_inline]] inline void splat(float x, float_lanes& r) {
  for (int32_t k = 0; k < lanes; ++k) r[k] = x;
}

template <typename lane_vector, typename cell>
[[gnu::always_inline]] inline void load(const cell* p, lane_vector& r) {
  std::memcpy(&r, p, sizeof r);
}

// Adds tail[step + k] to lane k of every block, for step = *step to end - 1.
template <int32_t blocks>
[[gnu::always_inline]] inline void add_tail_legs(const float* tail, int32_t* step, int32_t end,
                                                 float_lanes* s) {
  float_lanes x;
  for (; *step < end; ++*step) {
    load(tail + *step, x);
#pragma GCC unroll 8
    for (int32_t g = 0; g < blocks; ++g) s[g] = s[g] + x;
  }
}

// The move deltas of the swapped vectors of lanes j0 to j0 + 8 x blocks - 1,
// from their total_distance and their penalties.
//
// Lane k of block g stands for j = j0 + 8g + k.  It starts from the prefix
// and its new legs i and i + 1; at step t it adds leg j0 + t + k, which is
// the same for every block, so one load serves them all; the steps 8g and
// 8g + 1 bring block g to its own legs j and j + 1, which it takes instead.
// Where the leg a lane would add lies before i + 2 or past m - 1 the tail
// holds +0, and a running sum that starts at +0 is never -0, so adding +0
// changes no bit: every lane makes total_distance's additions in its order.
template <int32_t blocks>
[[gnu::always_inline]] inline void batch_deltas(const float* tail, const position_distances& t,
                                                float start, int32_t i, int32_t j0, int32_t m,
                                                const int32_t* penalty, double fo, float* out) {
  const float* from_before_i = t.forward.data() + at(i - 1) * at(t.stride);
  const float* from_i = t.forward.data() + at(i) * at(t.stride);
  const float* to_i = t.backward.data() + at(i) * at(t.stride);
  const float* to_after_i = t.backward.data() + at(i + 1) * at(t.stride);
  const bool adjacent = j0 == i + 1;  // lane 0 of block 0 swaps i and i + 1
  float_lanes s[blocks], x, y;
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
    splat(start, s[g]);
    load(from_before_i + j0 + lanes * g, x);
    s[g] = s[g] + x;
    load(to_after_i + j0 + lanes * g, x);
    if (g == 0 && adjacent) x[0] = to_i[i + 1];  // leg i + 1 runs v[j] -> v[i]
    s[g] = s[g] + x;
  }
  const float* legs = tail + j0;
  int32_t step = i - 5 - j0;  // lane 7 of block 0 reaches leg i + 2
  add_tail_legs<blocks>(legs, &step, 0, s);
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
    load(legs + lanes * g, x);
    load(to_i + j0 + lanes * g - 1, y);  // new leg j: v[j - 1] -> v[i]
    if (g == 0 && adjacent) y[0] = 0.0f;  // which the adjacent lane had as leg i + 1
#pragma GCC unroll 8
    for (int32_t h = 0; h < blocks; ++h) s[h] = s[h] + (h == g ? y : x);
    load(legs + lanes * g + 1, x);
    load(from_i + j0 + lanes * g + 1, y);  // new leg j + 1: v[i] -> v[j + 1]
#pragma GCC unroll 8
    for (int32_t h = 0; h < blocks; ++h) s[h] = s[h] + (h == g ? y : x);
    step = lanes * g + 2;
    add_tail_legs<blocks>(legs, &step, g + 1 < blocks ? lanes * (g + 1) : m - j0, s);
  }
  // The deltas as delta_from forms them: (penalty + distance) - fo in
  // double, rounded once; four lanes of doubles at a time.
#pragma GCC unroll 8
  for (int32_t g = 0; g < blocks; ++g) {
    const int32_t j = j0 + lanes * g;
    int_quad p0, p1;
    load(penalty + j, p0);
    load(penalty + j + 4, p1);
    const float_quad d0 = __builtin_shufflevector(s[g], s[g], 0, 1, 2, 3);
    const float_quad d1 = __builtin_shufflevector(s[g], s[g], 4, 5, 6, 7);
    const float_quad r0 = __builtin_convertvector(
        __builtin_convertvector(p0, double_quad) + __builtin_convertvector(d0, double_quad) - fo,
        float_quad);
    const float_quad r1 = __builtin_convertvector(
        __builtin_convertvector(p1, double_quad) + __builtin_convertvector(d1, double_quad) - fo,
        float_quad);
    std::memcpy(out + j, &r0, sizeof r0);
    std::memcpy(out + j + 4, &r1, sizeof r1);
  }
}

// Load above capacity, or 0, lane by lane (by reference, as splat).
[[gnu::always_inline]] inline void add_over(const int_lanes& load, int32_t capacity,
                                            int_lanes& sum) {
  sum += (load - capacity) & (load > capacity);
}

// capacity_excess x penalty_weight of the swapped vectors of lanes j to
// j + 7: the cases of excess_after_swap, every case formed and the right one
// kept per lane.
[[gnu::always_inline]] inline void block_penalty(const route_loads& e, const swap_row& w,
                                                 int32_t i, int32_t j, int32_t penalty_weight,
                                                 int32_t* out) {
  const int32_t c = e.capacity;
  const int32_t x = e.excess;
  int_lanes marker, route, dem, cum, load_j, load_before, over_load, over_before;
  load(&e.marker[at(j)], marker);
  load(&e.route[at(j)], route);
  load(&e.dem[at(j)], dem);
  load(&e.cum[at(j)], cum);
  load(&w.load[at(j)], load_j);
  load(&w.load_before[at(j)], load_before);
  load(&w.over[at(j)], over_load);
  load(&w.over_before[at(j)], over_before);
  const int32_t ri = e.route[at(i)];
  const int32_t li = w.load[at(i)];
  const int32_t oi = w.over[at(i)];
  int_lanes r;
  if (e.marker[at(i)] == 0) {
    // A customer at i: with a customer at j (no change within one route),
    // or with a zero at j that closes i's route or one farther on.
    const int32_t di = e.dem[at(i)];
    const int32_t before_i = e.cum[at(i)] - di;
    const int32_t after_i = li - e.cum[at(i)];
    const int32_t cut = x - oi + load_over(before_i, c);
    int_lanes moved = x - oi - over_load;
    add_over(li - di + dem, c, moved);
    add_over(load_j - dem + di, c, moved);
    int_lanes closing = cut - over_load;
    add_over(after_i + di + load_j, c, closing);
    int_lanes farther = cut - over_before - over_load + load_over(after_i, c);
    add_over(load_before + di + load_j, c, farther);
    const int_lanes customer = route == ri ? x + int_lanes{} : moved;
    const int_lanes zero = route == ri + 1 ? closing : farther;
    r = marker != 0 ? zero : customer;
  } else {
    // A zero at i: the customer at j is in the route it opens, or farther.
    const int32_t lb = w.load_before[at(i)];
    const int32_t joined = x - w.over_before[at(i)] - oi;
    int_lanes same = joined + int_lanes{};
    add_over(lb + cum, c, same);
    add_over(li - cum, c, same);
    int_lanes farther = joined - over_load;
    add_over(lb + dem + li, c, farther);
    add_over(cum - dem, c, farther);
    add_over(load_j - cum, c, farther);
    r = route == ri ? same : farther;
  }
  r *= penalty_weight;
  std::memcpy(out + j, &r, sizeof r);
}

// Fills row p and column p of the table from v.
void follow_position(const int32_t* v, const distance_copy& d, int32_t p, position_distances* t) {
  const std::size_t stride = at(t->stride);
  const float* from_p = d.by_row.data() + at(v[p]) * at(d.nodes);
  const float* to_p = d.by_column.data() + at(v[p]) * at(d.nodes);
  for (int32_t q = 0; q < t->m; ++q) {
    t->forward[at(p) * stride + at(q)] = from_p[v[q]];
    t->forward[at(q) * stride + at(p)] = to_p[v[q]];
    t->backward[at(p) * stride + at(q)] = to_p[v[q]];
    t->backward[at(q) * stride + at(p)] = from_p[v[q]];
  }
}

// Zeros the tail's legs before i + 2.
void ready_tail(const vector_evaluation& e, int32_t i, swap_row* r) {
  float* tail = r->tail_legs.data() + tail_offset;
  if (i < r->tail_row) {
    for (int32_t l = 1; l <= e.m - 1; ++l) tail[l] = e.leg[at(l)];
    r->tail_row = 0;
  }
  for (int32_t l = r->tail_row + 1; l < i + 2; ++l) tail[l] = 0.0f;
  r->tail_row = i;
}

}  // namespace

void start_swap_row(int32_t m, swap_row* r) {
  position_distances& t = r->table;
  t.m = m;
  t.stride = m + batch + 2;
  t.forward.assign(at(m) * at(t.stride), 0.0f);
  t.backward.assign(at(m) * at(t.stride), 0.0f);
  t.entries.assign(at(m), -1);
  r->tail_legs.assign(at(m + batch + 2 * tail_offset), 0.0f);
  r->tail_row = 0;
  for (std::vector<int32_t>* n : {&r->load, &r->load_before, &r->over, &r->over_before})
    n->assign(at(m + batch), 0);
  r->penalty.assign(at(m + batch), 0);
  r->delta.assign(at(m + batch), 0.0f);
}

void start_rows(const int32_t* v, const distance_copy& d, const vector_evaluation& e,
                swap_row* r) {
  position_distances& t = r->table;
  for (int32_t p = 0; p < t.m; ++p) {
    if (t.entries[at(p)] == v[p]) continue;
    t.entries[at(p)] = v[p];
    follow_position(v, d, p, &t);
  }
  const route_loads& routes = e.routes;
  for (int32_t p = 0; p < t.m; ++p) {
    const int32_t route = routes.route[at(p)];
    const bool closes = routes.marker[at(p)] != 0 && p > 0;
    r->load[at(p)] = routes.load[at(route)];
    r->over[at(p)] = routes.over[at(route)];
    r->load_before[at(p)] = closes ? routes.load[at(route - 1)] : 0;
    r->over_before[at(p)] = closes ? routes.over[at(route - 1)] : 0;
  }
  r->tail_row = t.m;  // the next row copies the legs afresh
}

// AVX2 where the processor has it (chosen once, at load time), else the
// baseline; neither contracts additions into fused multiply-adds.
__attribute__((target_clones("avx2", "default")))
const float* swap_row_deltas(const vector_evaluation& e, int32_t i, int32_t penalty_weight,
                             float fo, swap_row* r) {
  const int32_t m = e.m;
  ready_tail(e, i, r);
  const float* tail = r->tail_legs.data() + tail_offset;
  int32_t* __restrict penalty = r->penalty.data();
  float* __restrict delta = r->delta.data();
  for (int32_t j = i + 1; j <= m - 2; j += lanes)
    block_penalty(e.routes, *r, i, j, penalty_weight, penalty);
  const float start = e.prefix[at(i - 1)];
  const double fo_wide = static_cast<double>(fo);
  for (int32_t j0 = i + 1; j0 <= m - 2; j0 += batch) {
    const int32_t left = m - 1 - j0;  // lanes j0 to m - 2
    const position_distances& t = r->table;
    switch (left >= batch ? max_blocks : (left + lanes - 1) / lanes) {
      case 1: batch_deltas<1>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      case 2: batch_deltas<2>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      case 3: batch_deltas<3>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      case 4: batch_deltas<4>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      case 5: batch_deltas<5>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      case 6: batch_deltas<6>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
      default: batch_deltas<7>(tail, t, start, i, j0, m, penalty, fo_wide, delta); break;
    }
  }
  return delta;
}
