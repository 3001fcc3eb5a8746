#include "solve/choices/tuned_choices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/run.h"

namespace cvrp::solve {

// Measured on X-n101-k25 (K = 25, its best known solution uses 26 routes):
// in 60 s, K routes end 34% above the best known, K + 1 2-3%, K + 2 1.6%;
// on X-n670-k130 K + 7 leaves the 133 routes of its best known solution
// (K there the total demand's count of trucks, 126).
int32_t route_slack(int32_t k) { return std::max(2, (k + 19) / 20); }

int32_t duration_route_slack(int32_t routes) { return std::max(3, (routes + 3) / 4); }

penalty_choice auto_penalty(const solve_instance& instance, bool penalties_in_32_bits) {
  // Taking customer i out of its route saves at most d(a, i) + d(i, b) for
  // its neighbours a and b, so at most its longest leg in plus its longest
  // leg out (the depot counts: a route of i alone has a = b = 0).  Putting i
  // into a full route buys that saving with at least one unit of overload,
  // so a weight above the largest such sum makes every overload cost more
  // than any distance it can save: an overloaded plan is never cheaper than
  // the feasible one it came from.  Never below the built-in 1000.
  const auto size = static_cast<size_t>(instance.n) + 1;
  double largest = 0;
  if (instance.formula != distance_formula::matrix) {
    // Computed distances are symmetric: both legs are at most the longest
    // distance of the instance, and the farthest pair has a customer.
    largest = 2 * instance.longest_leg;
  } else {
    for (size_t i = 1; i < size; ++i) {
      double in = 0, out = 0;
      for (size_t j = 0; j < size; ++j) {
        if (j == i) continue;
        in = std::max(in, static_cast<double>(instance.dist[j * size + i]));
        out = std::max(out, static_cast<double>(instance.dist[i * size + j]));
      }
      largest = std::max(largest, in + out);
    }
  }
  // The 32-bit penalty must hold the largest excess times the weight
  // (check_demands refuses it otherwise): the rule gives way to that bound,
  // and below 1000 the run is refused as the built-in program refuses it.
  int64_t positive = 0;
  for (size_t i = 1; i < size; ++i) positive += std::max(0, instance.demand[i]);
  const int64_t excess = std::max<int64_t>(1, positive - instance.capacity);
  const double ceiling = static_cast<double>(penalties_in_32_bits ? INT32_MAX / excess : INT32_MAX);
  const double rule = std::floor(largest) + 1;
  penalty_choice choice;
  char words[160];
  if (rule <= 1000) {
    choice.weight = 1000;
    std::snprintf(words, sizeof words,
                  "auto: the longest legs in and out of a customer sum to "
                  "%.6g, so the built-in 1000",
                  largest);
  } else if (rule <= ceiling) {
    choice.weight = static_cast<int32_t>(rule);
    std::snprintf(words, sizeof words,
                  "auto: above %.6g, the longest legs in and out of a customer", largest);
  } else {
    choice.weight = std::max<int32_t>(1000, static_cast<int32_t>(ceiling));
    std::snprintf(words, sizeof words,
                  "auto: the most that 32 bits hold for these demands, "
                  "below the rule's %.6g",
                  rule);
  }
  choice.words = words;
  return choice;
}

// One restart without a new best is enough: the built-in search's later
// restarts from the same best with a new tenure find nothing new (on CMT1
// every run's last improvement comes within 26 s of 300).
int32_t diversify_after_restarts() { return 1; }

// A swap moves two customers to other routes.  Measured on CMT1 (300 s,
// the two runs of ten that 3 swaps left at 524.93): 6 and 10 swaps reach
// 524.61 in both, 10 within 6 s; on X-n101-k25 (60 s) 5, 10 and 20 swaps
// end 1.6%, 1.55% and 1.8% above the best known; X-n439-k37 (120 s) ends
// 3.5% with 8 swaps, 3.4% with 10 and 21.  10 swaps (a fifth of the
// customers below 50), and 5% of them from 200 on.
int32_t perturbation_swaps(int32_t n) { return std::max(std::clamp(n / 5, 1, 10), n / 20); }

// Measured in 60 s: X-n200-k36 ends 2.6% above its best known from the
// savings, 4.3% from random placements; X-n101-k25 1.8% and 1.6%; CMT1
// reaches its optimum in 1 run of 3 from the savings, 3 of 3 from random
// placements.
bool starts_from_savings(int32_t n) { return n >= 150; }

}  // namespace cvrp::solve
