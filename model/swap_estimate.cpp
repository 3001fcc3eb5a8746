/*
 * Prepares suffix sums and error limits from an evaluated route vector, then combines them with a
 * swap's new legs to estimate its delta without summing the whole vector. The tables are sized
 * once and refilled when the evaluation changes; the objective compared against is set after the
 * fill, because that step reads the grain and the exactness found there. Row constants gather what
 * all swaps of one first position share, and a single candidate adds its penalty and its own legs
 * to them.
 */
#include "model/swap_estimate.h"

#include <cmath>
#include <cstddef>

#include "model/swap_legs.h"

namespace cvrp {

namespace {

std::size_t at(int32_t p) { return static_cast<std::size_t>(p); }

constexpr double raise = 1.0 + 0x1p-40;  // covers the roundings of an allowance's own sums

}  // namespace

void start_swap_estimate(int32_t m, swap_estimate* s) {
  s->m = m;
  for (std::vector<double>* t : {&s->rest, &s->partial_size, &s->pair_out, &s->pair_size})
    t->assign(at(m + 72), 0.0);
  // Past the last pair, an estimate of +infinity: lanes beyond the row count for nothing.
  s->pair_out_single.assign(at(m + 72), 0.0f);
  // The guard keeps m - 1 from turning into a huge unsigned index when m is 0.
  for (std::size_t j = at(m > 1 ? m - 1 : 0); j < s->pair_out.size(); ++j) {
    s->pair_out[j] = -INFINITY;
    s->pair_out_single[j] = -INFINITY;
  }
}

void fill_swap_estimate(const vector_evaluation& e, double largest_leg, double grain,
                        swap_estimate* s) {
  const int32_t m = s->m;
  const float* leg = e.leg.data();
  const float* prefix = e.prefix.data();
  double suffix = 0.0;
  double sizes = 0.0;
  double legs_size = 0.0;
  double largest = 0.0;
  bool finite = std::isfinite(largest_leg);
  // Walking backwards gives all suffix sums in one pass. With legs 3, 4, 5 and running sums 3, 7,
  // 12, k = 2 gives rest 3 + 9 = 12 and partial size 12 + 7 = 19.
  for (int32_t k = m - 1; k >= 1; --k) {
    const double l = static_cast<double>(leg[k]);
    const double partial = std::fabs(static_cast<double>(prefix[k]));
    finite = finite && std::isfinite(l) && std::isfinite(partial);
    suffix += l;
    sizes += partial;
    legs_size += std::fabs(l);
    if (partial > largest) largest = partial;
    s->rest[at(k)] = static_cast<double>(prefix[k - 1]) + suffix;
    s->partial_size[at(k)] = sizes;
  }
  // A sum of m non-negative terms in double is low by at most m 2^-53 of it.
  const double up = 1.0 + m * 0x1p-52;
  for (int32_t k = 1; k <= m - 1; ++k) s->partial_size[at(k)] *= up;
  // Stops at m - 2, so the infinities that start_swap_estimate put from m - 1 on survive each
  // refill.
  for (int32_t j = 1; j + 1 <= m - 1; ++j) {
    s->pair_out[at(j)] = static_cast<double>(leg[j]) + static_cast<double>(leg[j + 1]);
    s->pair_out_single[at(j)] = leg[j] + leg[j + 1];
    s->pair_size[at(j)] =
        std::fabs(static_cast<double>(leg[j])) + std::fabs(static_cast<double>(leg[j + 1]));
  }
  const double um = float_unit * m;
  const double moved = 8.0 * largest_leg;
  // The divisor reaches zero at m = 2^24; the limit on m in `bounded` rejects such results before
  // an estimate may rely on them.
  const double most = (largest * (1.0 + um) + moved) / (1.0 - um) * raise;  // A
  s->largest_partial = largest;
  s->largest_leg = largest_leg;
  s->growth = um * (most + largest) * raise;
  s->rest_error = legs_size * (m + 2) * 0x1p-52 * raise;
  s->bounded = finite && m < (1 << 20) && most + largest_leg < 0x1p127;
  s->sum_size = legs_size * raise + moved;
  // With grain 1 the limit is 16777216: leg sizes of 16000000 and a largest leg of 100 give about
  // 16000800, which passes.
  s->exact = s->bounded && grain > 0.0 && s->sum_size < 0x1p24 * grain;
  if (s->exact) s->growth = 0.0;
  s->grain = grain;
}

void estimate_against(float fo, swap_estimate* s) {
  // A grain of 4 gives g = 1 and a grain of 0.5 keeps 0.5, so fo = 12.5 passes the multiple test
  // only in the second case. A zero grain never reaches fmod, since `exact` is already false.
  const double g = s->grain < 1.0 ? s->grain : 1.0;
  const double wide_fo = static_cast<double>(fo);
  // Every value the estimate and the delta form in double is a multiple of
  // g below sum_size + |fo| + 2^31 in size: exact while that is below 2^53 g
  // (a grain above 1 leaves the sums' multiples of it no room for fo's bits).
  s->exact_deltas = s->exact && g > 0x1p-20 && std::fabs(wide_fo) < 0x1p32 &&
                    std::fmod(wide_fo, g) == 0.0 && s->sum_size + 0x1p33 < 0x1p53 * g;
  // Nor does any bound hold against an infinite fo.
  if (!std::isfinite(fo)) s->bounded = false;
}

row_estimate estimate_row(const swap_estimate& s, const vector_evaluation& e, int32_t i, float fo) {
  const double li = static_cast<double>(e.leg[at(i)]);
  const double lnext = static_cast<double>(e.leg[at(i + 1)]);
  const double wide_fo = static_cast<double>(fo);
  row_estimate r;
  // Legs i and i + 1 leave in every swap of this row, so they come off once here; what leaves
  // around j is subtracted per candidate.
  r.base = (s.rest[at(i)] - (li + lnext)) - wide_fo;
  const double sizes = 0x1p31 + std::fabs(s.rest[at(i)]) + std::fabs(li) + std::fabs(lnext) +
                       std::fabs(wide_fo) + s.largest_partial + 8.0 * s.largest_leg + s.growth +
                       std::fabs(r.base);
  // Counts the additions from leg i to leg m - 1, each of which can round: m = 10 and i = 3 make
  // 7.
  const double steps = static_cast<double>(s.m - i);
  const double rounding = s.exact ? 0.0 : float_unit * (s.partial_size[at(i)] + steps * s.growth);
  r.fixed = (rounding + s.rest_error + sizes * 0x1p-48) * raise;
  r.per_moved = s.exact ? 0.0 : float_unit * steps * raise * raise;
  r.allowance = (r.fixed + r.per_moved * (8.0 * s.largest_leg)) * raise;
  if (s.exact_deltas) r.fixed = r.per_moved = r.allowance = 0.0;
  return r;
}

swap_bound bound_of_swap(const swap_estimate& s, const vector_evaluation& e, const distance_copy& d,
                         const int32_t* v, int32_t i, int32_t j, int32_t penalty, float fo) {
  const row_estimate r = estimate_row(s, e, i, fo);
  const swap_legs legs = new_swap_legs(
      v, i, j, [&](int32_t a, int32_t b) { return d.by_row[at(a) * at(d.nodes) + at(b)]; });
  const bool adjacent = legs.adjacent;
  const double n0 = legs.leg[0];
  const double n1 = legs.leg[1];
  const double n2 = legs.leg[2];
  const double n3 = legs.leg[3];
  const double in = adjacent ? (n0 + n1) + n2 : (n0 + n1) + (n2 + n3);
  // The base has already dropped legs i and i + 1. For i = 3, j = 4 only leg 5 is left to remove;
  // for i = 3, j = 7 it is legs 7 and 8.
  const double out = adjacent ? static_cast<double>(e.leg[at(j + 1)]) : s.pair_out[at(j)];
  const double out_size =
      adjacent ? std::fabs(static_cast<double>(e.leg[at(j + 1)])) : s.pair_size[at(j)];
  // The candidate's own leg sizes replace the row's worst case of 8 times the largest leg: if they
  // add up to 200 where that leg is 100, the moved part of the allowance is a quarter as large.
  const double moved = std::fabs(n0) + std::fabs(n1) + std::fabs(n2) + std::fabs(n3) + out_size +
                       std::fabs(static_cast<double>(e.leg[at(i)])) +
                       std::fabs(static_cast<double>(e.leg[at(i + 1)]));
  return {static_cast<double>(penalty) + (r.base + (in - out)),
          (r.fixed + r.per_moved * moved) * raise};
}

}  // namespace cvrp
