#include "solve/routes/neighbour_lists.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cvrp::solve {

namespace {

using keyed = std::pair<double, int32_t>;  // leg(i, j) + leg(j, i), then j

// The k smallest keys of `row`, nearest first: O(n) per row, not O(n log n).
void keep_nearest(std::vector<keyed>& row, int32_t k) {
  std::nth_element(row.begin(), row.begin() + k, row.end());
  std::sort(row.begin(), row.begin() + k);
}

// Every pair: for a matrix, and for the rules that are not distances in
// the plane.
void scan_every_pair(const search_instance& instance, neighbour_lists& out) {
  const int32_t n = instance.n;
  std::vector<keyed> row;
  row.reserve(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    row.clear();
    for (int32_t j = 1; j <= n; ++j) {
      if (j != i) row.emplace_back(leg(instance, i, j) + leg(instance, j, i), j);
    }
    keep_nearest(row, out.k);
    for (int32_t r = 0; r < out.k; ++r)
      out.list[static_cast<size_t>(i) * out.k + r] = row[r].second;
  }
}

// The customers' points as nanoflann reads them: index c - 1 is customer c.
struct customer_cloud {
  const point* points = nullptr;
  size_t count = 0;
  size_t kdtree_get_point_count() const { return count; }
  double kdtree_get_pt(size_t index, size_t dim) const {
    const point& p = points[index + 1];
    return dim == 0 ? p.x : p.y;
  }
  template <class box>
  bool kdtree_get_bbox(box&) const {
    return false;
  }
};

using customer_tree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, customer_cloud>,
                                        customer_cloud, 2, uint32_t>;

// A Euclidean distance beyond which every point's distance by `formula`
// is above `value`: each rule rounds a monotone function of the Euclidean
// distance, by at most the margin below (with room for the rounding of
// the double arithmetic).
double euclidean_reach(distance_formula formula, double value) {
  const double exact = value * (1 + 1e-6);  // single precision rounds by 6e-8
  double reach = exact;
  switch (formula) {
    case distance_formula::euc_nearest: reach = value + 0.5; break;
    case distance_formula::euc_floor: reach = value + 1; break;
    case distance_formula::att: reach = value * std::sqrt(10.0); break;
    case distance_formula::att_exact: reach = exact * std::sqrt(10.0); break;
    default: break;
  }
  return reach * (1 + 1e-9) + 1e-9;
}

// The planar rules: the k nearest by the Euclidean distance bound the k-th
// smallest distance by the rule, and every customer within its reach is a
// candidate, so the lists are the same as those of every pair, ties and
// all, in O(n k log n).
void search_the_plane(const search_instance& instance, neighbour_lists& out,
                      std::vector<float>& distances,
                      const std::function<void(int32_t done)>& progress) {
  const int32_t n = instance.n, k = out.k;
  const customer_cloud cloud{instance.points, static_cast<size_t>(n)};
  customer_tree tree(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));
  std::vector<uint32_t> nearest(static_cast<size_t>(k) + 1);
  std::vector<double> squares(static_cast<size_t>(k) + 1);
  std::vector<std::pair<uint32_t, double>> within;
  std::vector<keyed> row;
  // The customers in the tree's own order, each near the one before: the
  // searches then find the tree's nodes in the cache (at a million
  // customers, twice as fast as by number).  The lists do not depend on it.
  int32_t done = 0;
  for (const uint32_t index : tree.vAcc) {
    if (progress && done > 0 && done % (1 << 18) == 0) progress(done);
    ++done;
    const auto i = static_cast<int32_t>(index) + 1;
    const point& p = instance.points[i];
    const double query[2] = {p.x, p.y};
    const size_t found =
        tree.knnSearch(query, static_cast<size_t>(k) + 1, nearest.data(), squares.data());
    double bound = 0;  // k customers other than i lie at most this far by the rule
    int32_t counted = 0;
    for (size_t r = 0; r < found && counted < k; ++r) {
      const auto j = static_cast<int32_t>(nearest[r]) + 1;
      if (j == i) continue;
      bound = std::max(bound, static_cast<double>(leg_value(instance, i, j)));
      ++counted;
    }
    const double reach = euclidean_reach(instance.formula, bound);
    within.clear();
    tree.radiusSearch(query, reach * reach, within, nanoflann::SearchParams(0, 0, false));
    row.clear();
    for (const auto& [index, square] : within) {
      const auto j = static_cast<int32_t>(index) + 1;
      if (j != i) row.emplace_back(leg(instance, i, j) + leg(instance, j, i), j);
    }
    if (static_cast<int32_t>(row.size()) < k) {  // not met: the reach holds the k counted
      row.clear();
      for (int32_t j = 1; j <= n; ++j)
        if (j != i) row.emplace_back(leg(instance, i, j) + leg(instance, j, i), j);
    }
    keep_nearest(row, k);
    for (int32_t r = 0; r < k; ++r) {
      out.list[static_cast<size_t>(i) * k + r] = row[r].second;
      distances[static_cast<size_t>(i) * k + r] = static_cast<float>(row[r].first / 2);
    }
  }
}

}  // namespace

int32_t granular_for(int32_t n, int32_t routes_needed) {
  if (n < fewer_neighbours_from || routes_needed <= 0) return default_granular;
  const double third = static_cast<double>(n) / routes_needed / 3.0;
  return std::clamp(static_cast<int32_t>(std::lround(third)), fewer_neighbours, default_granular);
}

neighbour_lists make_neighbour_lists(const search_instance& instance, int32_t k,
                                     const std::function<void(int32_t done)>& progress) {
  const int32_t n = instance.n;
  neighbour_lists out;
  out.k = std::max(0, std::min(k, n - 1));
  out.list.assign(static_cast<size_t>(n + 1) * out.k, 0);
  // The distance of each list entry, where the search of the plane found it
  // (computed distances are symmetric: the mean of both ways is either).
  std::vector<float> distances;
  if (out.k > 0) {
    if (instance.dist == nullptr && is_planar(instance.formula)) {
      distances.resize(out.list.size());
      search_the_plane(instance, out, distances, progress);
    } else {
      scan_every_pair(instance, out);
    }
  }
  double sum = 0;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t r = 0; r < out.k; ++r) {
      const size_t at = static_cast<size_t>(i) * out.k + r;
      const int32_t j = out.list[at];
      sum += distances.empty() ? (leg(instance, i, j) + leg(instance, j, i)) / 2
                               : static_cast<double>(distances[at]);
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
