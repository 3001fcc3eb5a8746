#include "model/fast_evaluation.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "model/objective.h"
#include "model/route_vector.h"
#include "model/swap_legs.h"

namespace cvrp {

namespace {

std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

float distance(const distance_copy& d, int32_t a, int32_t b) {
  return d.by_row[at(a * d.nodes + b)];
}

// The allowance of a delta bound that depends only on the vector (see
// begin_swap): the running sums' rounding for legs of at most leg_size in
// all and the legs a swap moves in and out.
void set_slack(vector_evaluation* e) {
  e->slack = (e->m + 1) * 0x1p-22 * (e->leg_size + e->moved_size) +
             (std::fabs(static_cast<double>(e->prefix[at(e->m - 1)])) + e->moved_size) * 0x1p-48;
}

void fill_legs(const int32_t* v, const distance_copy& d, vector_evaluation* e) {
  float s = 0.0f;
  double size = 0.0;
  e->prefix[0] = s;
  for (int32_t l = 1; l <= e->m - 1; ++l) {
    const float leg = distance(d, v[l - 1], v[l]);
    e->leg[at(l)] = leg;
    s = s + leg;
    e->prefix[at(l)] = s;
    size += std::fabs(static_cast<double>(leg));
  }
  // Each addition rounds by at most 2^-53 of the sum: round the sum up.
  e->leg_size = size * (1.0 + e->m * 0x1p-52);
  e->moved_size = 8.0 * d.largest;  // four legs out, four in
  set_slack(e);
}

}  // namespace

int32_t nodes_of(int32_t m, const int32_t* v) {
  int32_t largest = 0;
  for (int32_t p = 0; p < m; ++p)
    if (v[p] > largest) largest = v[p];
  return largest + 1;
}

void copy_distances(float* const* dist, int32_t nodes, distance_copy* copy) {
  copy->nodes = nodes;
  copy->by_row.resize(at(nodes * nodes));
  copy->by_column.resize(at(nodes * nodes));
  copy->largest = 0.0;
  int lowest_bit = 1000;  // the exponent of the grain; 1000: no distance above 0 yet
  bool finite = true;
  for (int32_t a = 0; a < nodes; ++a)
    for (int32_t b = 0; b < nodes; ++b) {
      const float x = dist[a][b];
      copy->by_row[at(a * nodes + b)] = x;
      copy->by_column[at(b * nodes + a)] = x;
      const double size = std::isfinite(x) ? std::fabs(static_cast<double>(x)) : INFINITY;
      if (size > copy->largest) copy->largest = size;
      finite = finite && std::isfinite(x);
      // The value of x's lowest set bit: 2^(exponent - 150 + its position).
      const uint32_t bits = std::bit_cast<uint32_t>(x) & 0x7fffffffu;
      if (bits == 0 || !std::isfinite(x)) continue;
      const auto exponent = static_cast<int>(bits >> 23);
      const uint32_t significand = (bits & 0x7fffffu) | (exponent != 0 ? 0x800000u : 0u);
      const int bit = (exponent != 0 ? exponent : 1) - 150 + std::countr_zero(significand);
      if (bit < lowest_bit) lowest_bit = bit;
    }
  copy->grain = finite && lowest_bit != 1000 ? std::ldexp(1.0, lowest_bit) : 0.0;
  copy->symmetric = copy->by_row == copy->by_column;
}

void start_evaluation(int32_t m, const int32_t* v, const distance_copy& d, const int32_t* demand,
                      int32_t capacity, vector_evaluation* e) {
  e->m = m;
  for (std::vector<float>* f : {&e->leg, &e->prefix, &e->running}) f->assign(at(m), 0.0f);
  start_route_loads(m, capacity, &e->routes);
  e->exact_sums = d.grain > 0.0 && (m + 7) * d.largest < 0x1p24 * d.grain;
  evaluate_vector(v, d, demand, e);
}

void evaluate_vector(const int32_t* v, const distance_copy& d, const int32_t* demand,
                     vector_evaluation* e) {
  fill_legs(v, d, e);
  fill_route_loads(v, demand, &e->routes);
}

// The full evaluation's D' is a running single-precision sum of the
// candidate's legs.  Each addition rounds by at most 2^-24 of a partial sum,
// and every partial sum is at most (1 + 2^-24)^m times the sum of |legs|, so
// D' lies within (m - 1) x 2^-23 x that sum of the exact sum (m far below
// 2^23); so does the current vector's D = prefix[m - 1] of its own.  The two
// exact sums differ by exactly the change of the swapped legs, so D' lies
// within that allowance of D + change.  The double arithmetic here and in
// the delta itself loses far less than its 2^-48 allowance.
delta_bounds begin_swap(const int32_t* v, const distance_copy& d, int32_t penalty_weight,
                        int32_t p1, int32_t p2, float fo, vector_evaluation* e) {
  const int32_t i = p1 < p2 ? p1 : p2;
  const int32_t j = p1 < p2 ? p2 : p1;
  const bool adjacent = j == i + 1;
  // The changed legs: i, i + 1 (= j when adjacent), j and j + 1; adjacent
  // swaps change three, and their fourth is leg j + 1 again, unchanged.
  const int32_t at1 = adjacent ? j : i + 1;
  const int32_t at2 = adjacent ? j + 1 : j;
  const float* leg = e->leg.data();
  const swap_legs legs =
      new_swap_legs(v, i, j, [&](int32_t a, int32_t b) { return distance(d, a, b); });
  const float new0 = legs.leg[0];
  const float new1 = legs.leg[1];
  const float new2 = legs.leg[2];
  const float new3 = adjacent ? leg[j + 1] : legs.leg[3];
  const int32_t penalty = excess_after_swap(e->routes, v, i, j) * penalty_weight;
  // Summed as a tree, for a short chain of dependent additions.
  const auto wide = [](float x) { return static_cast<double>(x); };
  const double in = (wide(new0) + wide(new1)) + (wide(new2) + wide(new3));
  const double out = (wide(leg[i]) + wide(leg[at1])) + (wide(leg[at2]) + wide(leg[j + 1]));
  const double wide_penalty = static_cast<double>(penalty);
  const double center = wide_penalty + (wide(e->prefix[at(e->m - 1)]) + (in - out)) - wide(fo);
  const double err = e->slack + (std::fabs(wide_penalty) + std::fabs(wide(fo))) * 0x1p-48;
  pending_swap& s = e->swap;
  s.i = i;
  s.j = j;
  s.count = adjacent ? 3 : 4;
  s.at[0] = i;
  s.at[1] = at1;
  s.at[2] = at2;
  s.at[3] = j + 1;
  s.value[0] = new0;
  s.value[1] = new1;
  s.value[2] = new2;
  s.value[3] = new3;
  s.penalty = penalty;
  return {center - err, center + err};
}

float swap_delta(float fo, vector_evaluation* e) {
  const pending_swap& w = e->swap;
  const int32_t m = e->m;
  const float* leg = e->leg.data();
  if (e->exact_sums) {
    // No sum rounds: the total plus the new legs less the old ones.
    const float in = w.count == 4 ? (w.value[0] + w.value[1]) + (w.value[2] + w.value[3])
                                  : (w.value[0] + w.value[1]) + w.value[2];
    const float out = w.count == 4 ? (leg[w.at[0]] + leg[w.at[1]]) + (leg[w.at[2]] + leg[w.at[3]])
                                   : (leg[w.at[0]] + leg[w.at[1]]) + leg[w.at[2]];
    return delta_from(w.penalty, (e->prefix[at(m - 1)] + in) - out, fo);
  }
  float* running = e->running.data();
  // Legs before i as they were, the changed ones new, the rest as they are,
  // all in order: total_distance of the candidate.
  float s = e->prefix[at(w.i - 1)] + w.value[0];
  running[w.i] = s;
  s = s + w.value[1];
  running[w.i + 1] = s;
  if (w.count == 4) {
    for (int32_t l = w.i + 2; l < w.j; ++l) {
      s = s + leg[l];
      running[l] = s;
    }
    s = s + w.value[2];
    running[w.j] = s;
    s = s + w.value[3];
  } else {
    s = s + w.value[2];
  }
  running[w.j + 1] = s;
  for (int32_t l = w.j + 2; l <= m - 1; ++l) {
    s = s + leg[l];
    running[l] = s;
  }
  return delta_from(w.penalty, s, fo);
}

void keep_swap(int32_t* v, const int32_t* demand, vector_evaluation* e) {
  const pending_swap& w = e->swap;
  double size = e->leg_size;
  double moved = 0.0;
  float changed_from[4] = {};
  for (int32_t k = 0; k < w.count; ++k) {
    float& leg = e->leg[at(w.at[k])];
    changed_from[k] = leg;
    const double in = std::fabs(static_cast<double>(w.value[k]));
    const double out = std::fabs(static_cast<double>(leg));
    size += in - out;
    moved += in + out;
    leg = w.value[k];
  }
  // Rounded up by more than the few roundings above can lose, so that it
  // stays a bound however many swaps it follows.
  e->leg_size = size + (e->leg_size + moved) * 0x1p-48;
  if (e->exact_sums) {
    // Each running sum from the first changed leg on moves by the change of
    // the legs up to it, exactly.
    float shift = 0.0f;
    for (int32_t k = 0; k < w.count; ++k) {
      shift = shift + (w.value[k] - changed_from[k]);
      const int32_t end = k + 1 < w.count ? w.at[k + 1] : e->m;
      for (int32_t l = w.at[k]; l < end; ++l) e->prefix[at(l)] = e->prefix[at(l)] + shift;
    }
  } else {
    std::memcpy(&e->prefix[at(w.i)], &e->running[at(w.i)], sizeof(float) * at(e->m - w.i));
  }
  swap_positions(w.i, w.j, v);
  follow_swap(v, demand, w.i, w.j, &e->routes);
  set_slack(e);
}

}  // namespace cvrp
