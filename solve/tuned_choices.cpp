#include "solve/tuned_choices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/run.h"

int32_t route_slack(int32_t k) { return std::max(2, (k + 19) / 20); }

penalty_choice auto_penalty(const solve_instance& instance) {
  // Taking customer i out of its route saves at most d(a, i) + d(i, b) for
  // its neighbours a and b, so at most its longest leg in plus its longest
  // leg out (the depot counts: a route of i alone has a = b = 0).  Putting i
  // into a full route buys that saving with at least one unit of overload,
  // so a weight above the largest such sum makes every overload cost more
  // than any distance it can save: an overloaded plan is never cheaper than
  // the feasible one it came from.  Never below the built-in 1000.
  const auto size = static_cast<size_t>(instance.n) + 1;
  double largest = 0;
  for (size_t i = 1; i < size; ++i) {
    double in = 0, out = 0;
    for (size_t j = 0; j < size; ++j) {
      if (j == i) continue;
      in = std::max(in, static_cast<double>(instance.dist[j * size + i]));
      out = std::max(out, static_cast<double>(instance.dist[i * size + j]));
    }
    largest = std::max(largest, in + out);
  }
  // The 32-bit penalty must hold the largest excess times the weight
  // (check_demands refuses it otherwise): the rule gives way to that bound,
  // and below 1000 the run is refused as the built-in program refuses it.
  int64_t positive = 0;
  for (size_t i = 1; i < size; ++i) positive += std::max(0, instance.demand[i]);
  const int64_t excess = std::max<int64_t>(1, positive - instance.capacity);
  const double ceiling = static_cast<double>(INT32_MAX / excess);
  const double rule = std::floor(largest) + 1;
  penalty_choice choice;
  char words[160];
  if (rule <= 1000) {
    choice.weight = 1000;
    std::snprintf(words, sizeof words, "auto: the longest legs in and out of a customer sum to "
                  "%.6g, so the built-in 1000", largest);
  } else if (rule <= ceiling) {
    choice.weight = static_cast<int32_t>(rule);
    std::snprintf(words, sizeof words, "auto: above %.6g, the longest legs in and out of a customer",
                  largest);
  } else {
    choice.weight = std::max<int32_t>(1000, static_cast<int32_t>(ceiling));
    std::snprintf(words, sizeof words, "auto: the most that 32 bits hold for these demands, "
                  "below the rule's %.6g", rule);
  }
  choice.words = words;
  return choice;
}

int32_t diversify_after_restarts() { return 1; }

int32_t perturbation_swaps(int32_t n) { return std::max(3, n / 20); }
