#include "solve/routes/neighbour_lists.h"

#include <algorithm>
#include <utility>

namespace cvrp::solve {

neighbour_lists make_neighbour_lists(const search_instance& instance, int32_t k) {
  const int32_t n = instance.n;
  neighbour_lists out;
  out.k = std::max(0, std::min(k, n - 1));
  out.list.assign(static_cast<size_t>(n + 1) * out.k, 0);
  std::vector<std::pair<double, int32_t>> row;
  row.reserve(static_cast<size_t>(n));
  double sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    row.clear();
    for (int32_t j = 1; j <= n; ++j) {
      if (j != i) row.emplace_back(leg(instance, i, j) + leg(instance, j, i), j);
    }
    // Only the k smallest are needed: O(n) per row, not O(n log n).
    std::nth_element(row.begin(), row.begin() + out.k, row.end());
    std::sort(row.begin(), row.begin() + out.k);
    for (int32_t r = 0; r < out.k; ++r) {
      out.list[static_cast<size_t>(i) * out.k + r] = row[r].second;
      sum += row[r].first / 2;
    }
  }
  if (n > 0 && out.k > 0) out.mean_distance = sum / (static_cast<double>(n) * out.k);
  // The reverse lists, so a change near c can wake those that look at c.
  out.starts.assign(static_cast<size_t>(n + 2), 0);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t r = 0; r < out.k; ++r) ++out.starts[out.of(i)[r] + 1];
  }
  for (int32_t c = 0; c <= n; ++c) out.starts[c + 1] += out.starts[c];
  out.listed_by.assign(out.list.size(), 0);
  std::vector<int32_t> fill(out.starts.begin(), out.starts.end() - 1);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t r = 0; r < out.k; ++r) out.listed_by[fill[out.of(i)[r]]++] = i;
  }
  return out;
}

}  // namespace cvrp::solve
