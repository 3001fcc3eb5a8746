/*
 * Builds a route vector by listing the savings of near customer pairs, sorting them from largest
 * to smallest and joining routes in that order. Each customer starts as a list of its own, and
 * route_of, load and the lists must change together at every join. The lists left at the end are
 * written out with depots between them and padded with empty routes.
 */
#include "solve/choices/savings_start.h"

#include <algorithm>

#include "model/route_vector.h"

namespace cvrp::solve {

namespace {

struct saving {
  double value;
  int32_t i, j;
};

}  // namespace

std::vector<int32_t> savings_start(const solve_instance& instance, int32_t routes,
                                   int32_t neighbours) {
  const int32_t n = instance.n;
  const auto size = static_cast<size_t>(n) + 1;
  const auto d = [&](int32_t a, int32_t b) {
    return static_cast<double>(
        instance.dist[static_cast<size_t>(a) * size + static_cast<size_t>(b)]);
  };

  // Each customer's savings with its nearest customers, both ways once.
  std::vector<saving> savings;
  std::vector<int32_t> others;
  // A customer has at most n - 1 others. With n = 1 this is 0 and the loop is skipped.
  const int32_t near = std::min(neighbours, n - 1);
  for (int32_t i = 1; i <= n && near > 0; ++i) {
    others.clear();
    for (int32_t j = 1; j <= n; ++j)
      if (j != i) others.push_back(j);
    const auto closer = [&](int32_t a, int32_t b) {
      return d(i, a) != d(i, b) ? d(i, a) < d(i, b) : a < b;
    };
    // Only the first `near` entries are put in order, and the index breaks ties so that the choice
    // is repeatable.
    std::partial_sort(others.begin(), others.begin() + near, others.end(), closer);
    for (int32_t k = 0; k < near; ++k) {
      const int32_t j = others[static_cast<size_t>(k)];
      // With distances of 10 and 8 to the depot and 5 between the two, joining saves 13. A value
      // of zero or less would not shorten the routes and is dropped.
      const double value = d(i, 0) + d(0, j) - d(i, j);
      if (value > 0) savings.push_back({value, std::min(i, j), std::max(i, j)});
    }
  }
  // Under symmetric distances a pair found from both ends has the same value twice, and ordering
  // ties by i and j puts the copies side by side, as std::unique needs.
  std::sort(savings.begin(), savings.end(), [](const saving& a, const saving& b) {
    if (a.value != b.value) return a.value > b.value;
    return a.i != b.i ? a.i < b.i : a.j < b.j;
  });
  savings.erase(
      std::unique(savings.begin(), savings.end(),
                  [](const saving& a, const saving& b) { return a.i == b.i && a.j == b.j; }),
      savings.end());

  // Routes as lists of customers; route_of names each customer's list.
  std::vector<std::vector<int32_t>> lists(size);
  std::vector<int64_t> load(size, 0);
  std::vector<int32_t> route_of(size, 0);
  for (int32_t c = 1; c <= n; ++c) {
    lists[static_cast<size_t>(c)] = {c};
    load[static_cast<size_t>(c)] = instance.demand[static_cast<size_t>(c)];
    route_of[static_cast<size_t>(c)] = c;
  }
  int32_t count = n;
  for (const saving& s : savings) {
    const int32_t a = route_of[static_cast<size_t>(s.i)], b = route_of[static_cast<size_t>(s.j)];
    // Two customers already on the same route cannot be joined again, as that would close a loop
    // without the depot.
    if (a == b || load[static_cast<size_t>(a)] + load[static_cast<size_t>(b)] > instance.capacity)
      continue;
    std::vector<int32_t>& first = lists[static_cast<size_t>(a)];
    std::vector<int32_t>& second = lists[static_cast<size_t>(b)];
    // i must end its route and j begin the other; an inner customer cannot join.
    if (first.back() != s.i) {
      if (first.front() != s.i) continue;
      // Tested before the first list is reversed, so that a rejected saving leaves both lists as
      // they were.
      if (second.front() != s.j && second.back() != s.j) continue;
      std::reverse(first.begin(), first.end());
    }
    // For i = 4 and j = 9, the lists {4, 7} and {2, 9} are turned into {7, 4} and {9, 2} and join
    // as {7, 4, 9, 2}.
    if (second.front() != s.j) {
      if (second.back() != s.j) continue;
      std::reverse(second.begin(), second.end());
    }
    for (const int32_t c : second) route_of[static_cast<size_t>(c)] = a;
    first.insert(first.end(), second.begin(), second.end());
    // An empty list marks a route that has been absorbed, and the output loop passes over it.
    second.clear();
    load[static_cast<size_t>(a)] += load[static_cast<size_t>(b)];
    --count;
  }

  std::vector<int32_t> v{depot};
  for (const std::vector<int32_t>& list : lists) {
    if (list.empty()) continue;
    v.insert(v.end(), list.begin(), list.end());
    v.push_back(depot);
  }
  // This never cuts entries off, since v holds n + 1 + count by now. With n = 5, count = 2 and
  // routes = 3, it grows from 8 to 9 entries, and the added depot is the empty third route.
  v.resize(size + static_cast<size_t>(std::max(routes, count)), depot);
  return v;
}

}  // namespace cvrp::solve
