// An estimate of a swap's move delta in constant time, with a proven bound
// on how far the exact delta can lie from it, so that a scan sums in full
// only the few candidates that can still matter.
//
// The exact delta of a candidate (move_delta of the swapped vector) is
//   delta = float((double(p) + double(D')) - double(fo)),
// where p is its penalty and D' its total_distance: the single-precision
// running sum S'_k = fl(S'_{k-1} + l'_k) of its legs l'_1 .. l'_{m-1} in
// vector order.  A swap of positions i < j changes legs i, i + 1, j and
// j + 1 only (i, i + 1, i + 2 when j = i + 1), so S'_k = S_k (the current
// vector's running sum, prefix[k]) for k < i, and in exact arithmetic
//   X' = S_{i-1} + R_i + in - out,   R_i = l_i + ... + l_{m-1},
// where `in` is the sum of the new legs and `out` of the legs they replace.
// The estimate is X' in double, from a suffix sum R_i kept per vector.
//
// The bound.  Let u = 2^-24.  A rounded single-precision addition of a
// finite result errs by at most half an ulp of the result, which is at most
// u |result| (additions that land among the subnormals are exact), so
//   S'_k = S'_{k-1} + l'_k + e_k,  |e_k| <= u |S'_k|,   k = i .. m-1,
// and D' = X' + (e_i + ... + e_{m-1}), |D' - X'| <= u sum_{k>=i} |S'_k|.
// The current sums obey the same with errors f_k, |f_k| <= u |S_k|.  Both
// start from S_{i-1}, so S'_k - S_k is the change of the legs up to k plus
// the two accumulated errors:
//   |S'_k| <= |S_k| + M + G,
// where M is the sum of |leg| over the legs moved in and out (at most 8 L,
// L the largest |distance|), and G bounds u sum |S'_t| + u sum |S_t|: with
// A = max |S'_k| and B = max |S_k|, A <= B + M + u m (A + B), so
// A <= (B (1 + u m) + M) / (1 - u m) and G = u m (A + B) needs only B, L
// and m (u m < 1/16 is required: m below 2^20).  Summing over k >= i:
//   |D' - X'| <= u (T_i + (m - i)(M + G)),   T_i = sum_{k>=i} |S_k|.
// T_i is a suffix sum of |prefix| kept per vector, so the bound is O(1) too.
//
// The rounding of the rest, all in double (relative error 2^-53 per
// operation): the suffix sums R_i (at most (m + 2) 2^-52 sum |l|, kept as
// rest_error), the dozen operations of the estimate, and the two of the
// exact delta before its rounding to single precision, each at most 2^-53
// of a value below S_i = 2^31 + |rest_i| + |l_i| + |l_{i+1}| + |fo| + B +
// 8 L + G (|p| < 2^31): together below 2^-48 S_i.  The allowance is summed
// in double and then raised by a factor 1 + 2^-40, more than its own few
// roundings lose.  So, with t the exact delta before its rounding to
// single precision,
//   |t - estimate| <= allowance,
// and, rounding to single precision being monotone, estimate - allowance
// >= x (a double) implies delta >= float(x): for x a single-precision value,
// delta >= x.  That is all a scan needs to skip a candidate.
//
// Exact sums.  When every distance is a multiple of one power of two g
// (the grain: 1 for distances rounded to integers) and the legs' sizes add
// up to below 2^24 g even with 8 L more, every partial sum of every
// candidate is a multiple of g below 2^24 g in size, which single
// precision holds exactly: no addition rounds, D' = X', and the allowance
// keeps only the rounding in double.
//
// More still when every value the estimate and the exact delta form in
// double is a multiple of one power of two g' = min(g, 1) below 2^53 g' in
// size.  Penalties are integers below 2^31 (by their type) and fo is a
// multiple of g' below 2^32 (checked); every sum of legs formed is below the legs' sizes
// plus 8 L (sum_size); so every value is below sum_size + 2^33, which must
// be below 2^53 g'.  For g <= 1 the exact sums and g' > 2^-20 keep it
// there; a grain above 1 must be checked: sums of multiples of 2^59 that
// cancel leave a delta of a few thousand beside terms of 2^59, which a
// double cannot hold together.  Then every operation in double above is
// exact too, the estimate is the delta before its rounding to single
// precision, and the allowance is 0.
//
// The bound assumes no partial sum overflows: it holds when every leg is
// finite, A + L stays below 2^127 and fo is finite, which `bounded` says;
// otherwise no estimate is used.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/fast_evaluation.h"

namespace cvrp {

constexpr double float_unit = 0x1p-24;  // u: half an ulp of 1 in single precision

struct swap_estimate {
  int32_t m = 0;
  std::vector<double> rest;            // rest[i] = prefix[i - 1] + l_i + ... + l_{m-1}
  std::vector<double> partial_size;    // at least T_i = |prefix[i]| + ... + |prefix[m - 1]|
  std::vector<double> pair_out;        // pair_out[j] = l_j + l_{j+1}; -infinity from m - 1 on
  std::vector<float> pair_out_single;  // the same rounded to single precision, for a first sieve
  std::vector<double> pair_size;       // pair_size[j] = |l_j| + |l_{j+1}|
  double largest_partial = 0.0;        // B: the largest |prefix[k]|
  double growth = 0.0;                 // G
  double rest_error = 0.0;             // at least the rounding of rest[i]
  double largest_leg = 0.0;            // L: the largest |distance|
  double sum_size = 0.0;               // at least the size of every exact partial sum of a swap
  bool bounded = false;                // no partial sum of any swap can overflow
  bool exact = false;                  // no partial sum of any swap rounds
  double grain = 0.0;                  // g
  bool exact_deltas = false;           // nothing rounds before the delta's own rounding
};

// What the bound needs of one row i (every j > i shares it).
struct row_estimate {
  double base;       // rest_i - (l_i + l_{i+1}) - fo: the estimate is p + base + in - pair_out
  double allowance;  // the allowance for any j (M at its most, 8 L)
  double per_moved;  // allowance per unit of M, for a tighter one from a candidate's own M
  double fixed;      // the allowance without M
};

// One candidate's estimate and allowance: its delta before the rounding to
// single precision lies within `allowance` of `estimate`.
struct swap_bound {
  double estimate;
  double allowance;
};

// The scan's first sieve: a swap's estimate without penalty in single
// precision, from the row's base and the new legs a = v[i-1] -> v[j],
// b = v[j] -> v[i+1], c = v[j-1] -> v[i], d = v[i] -> v[j+1] less
// out = pair_out_single[j], into r; for one float or for SIMD lanes of them
// (by reference: lanes wider than the baseline's pass in no register).
template <typename F>
[[gnu::always_inline]] inline void single_estimate(const F& base, const F& a, const F& b,
                                                   const F& c, const F& d, const F& out, F& r) {
  r = base + (((a + b) + (c + d)) - out);
}

// How far single_estimate lies at most from the estimate without penalty
// in exact arithmetic, given the row's base in double: seven roundings
// (the base's, pair_out_single's and five operations), each at most u
// times a value below |base| + 8 L.
inline double single_estimate_error(const swap_estimate& s, double base) {
  return 8.0 * float_unit * (std::fabs(base) + 8.0 * s.largest_leg) * (1.0 + 0x1p-20);
}

// Sizes `s` for vectors of length m (the only allocation).
void start_swap_estimate(int32_t m, swap_estimate* s);

// Fills `s` from the evaluation of the current vector, over distances of
// the given largest size and grain (distance_copy's).
void fill_swap_estimate(const vector_evaluation& e, double largest_leg, double grain,
                        swap_estimate* s);

// Readies `s` for the deltas against fo (after fill_swap_estimate).
void estimate_against(float fo, swap_estimate* s);

// The row constants for row i against fo (as estimate_against was given).
row_estimate estimate_row(const swap_estimate& s, const vector_evaluation& e, int32_t i, float fo);

// The bound of swapping positions i < j of v (the vector `e` evaluated,
// over d), whose penalty is `penalty`, against fo: the estimate the scan
// forms in its lanes and the allowance from the candidate's own moved legs.
swap_bound bound_of_swap(const swap_estimate& s, const vector_evaluation& e, const distance_copy& d,
                         const int32_t* v, int32_t i, int32_t j, int32_t penalty, float fo);

}  // namespace cvrp
