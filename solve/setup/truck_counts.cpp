#include "solve/setup/truck_counts.h"

#include <algorithm>

namespace cvrp::solve {

namespace {

std::vector<int64_t> customers_ascending(const std::vector<int32_t>& demand) {
  std::vector<int64_t> sorted(demand.begin() + (demand.empty() ? 0 : 1), demand.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

}  // namespace

int32_t fewest_trucks(const std::vector<int32_t>& demand, int32_t capacity) {
  const std::vector<int64_t> w = customers_ascending(demand);
  std::vector<int64_t> sum_below(w.size() + 1, 0);  // sum_below[i]: the i smallest demands
  for (size_t i = 0; i < w.size(); ++i) sum_below[i + 1] = sum_below[i] + w[i];
  const int64_t c = capacity;
  // The first customer whose demand is above `limit`, or at least `limit`.
  const auto above = [&](int64_t limit) {
    return static_cast<size_t>(std::upper_bound(w.begin(), w.end(), limit) - w.begin());
  };
  const auto from = [&](int64_t limit) {
    return static_cast<size_t>(std::lower_bound(w.begin(), w.end(), limit) - w.begin());
  };
  const size_t half = above(c / 2);  // w[half..]: above half the capacity, one a truck
  const auto above_half = static_cast<int64_t>(w.size() - half);
  int64_t best = 0;
  // The thresholds t that matter: each demand up to half the capacity, and 0.
  for (size_t i = 0; i <= half; ++i) {
    if (i > 0 && i < half && w[i] == w[i - 1]) continue;
    const int64_t t = i == half ? 0 : w[i];
    // w[half..alone): above half the capacity, their trucks' room open to
    // the customers of t up to half the capacity, w[small..half); those of
    // w[alone..] have none for them.
    const size_t alone = above(c - t), small = from(t);
    const int64_t room =
        static_cast<int64_t>(alone - half) * c - (sum_below[alone] - sum_below[half]);
    const int64_t left = sum_below[half] - sum_below[small] - room;
    best = std::max(best, above_half + (left > 0 ? (left + c - 1) / c : 0));
  }
  return static_cast<int32_t>(best);
}

int32_t first_fit_decreasing_trucks(const std::vector<int32_t>& demand, int32_t capacity) {
  std::vector<int64_t> w = customers_ascending(demand);
  std::reverse(w.begin(), w.end());
  // The trucks' room in a tree of maxima, so that the first truck with
  // room for a demand is found in log n steps: a million customers would
  // take hours scanning the trucks one by one.  Trucks not yet used have
  // the whole capacity, and lie after those that are.
  size_t leaves = 1;
  while (leaves < std::max<size_t>(w.size(), 1)) leaves *= 2;
  std::vector<int64_t> room(2 * leaves, capacity);
  size_t used = 0;
  for (const int64_t d : w) {
    size_t node = 1;
    while (node < leaves) node = room[2 * node] >= d ? 2 * node : 2 * node + 1;
    used = std::max(used, node - leaves + 1);
    room[node] -= d;
    for (node /= 2; node >= 1; node /= 2) room[node] = std::max(room[2 * node], room[2 * node + 1]);
  }
  return static_cast<int32_t>(used);
}

}  // namespace cvrp::solve
