#include "solve/search/ruin.h"

#include <algorithm>

namespace cvrp::solve {

int32_t ruin_seed(const solution& s, random_source& rng) {
  if (rng.unit() < 0.5) return 0;
  int32_t infeasible = 0, chosen = -1;
  for (const int32_t r : s.infeasible) {
    // One pass, each infeasible route kept with chance 1 / (its rank): a uniform choice.
    if (rng.below(++infeasible) == 0) chosen = r;
  }
  if (chosen < 0) return 0;
  const route_data& rd = s.routes[chosen];
  return rd.node[1 + rng.below(rd.size())];
}

void ruin_strings(const search_instance& inst, const neighbour_lists& nb, solution& s, int32_t seed,
                  double average_removed, int32_t max_string_length, double long_string_share,
                  random_source& rng, int64_t& clock, std::vector<int32_t>& removed,
                  std::vector<int32_t>& touched) {
  const int32_t n = inst.n;
  const auto used = static_cast<int32_t>(s.routes.size() - s.empty.size());
  if (used == 0 || n == 0) return;
  // Strings as long as a mean route at most, and so many that about
  // average_removed customers go in all.  On long routes a string of the
  // usual length leaves most of each route as it was: there strings reach
  // a share of a mean route, but stay short enough that half the ruins may
  // cut two routes or more (most_strings at least 2).
  const double mean_size = static_cast<double>(n) / used;
  const double long_string =
      std::min(long_string_share * mean_size, 4.0 * average_removed / 3.0 - 1.0);
  const double longest =
      std::min(std::max(static_cast<double>(max_string_length), long_string), mean_size);
  const double most_strings = 4.0 * average_removed / (1.0 + longest) - 1.0;
  const int32_t strings = 1 + static_cast<int32_t>(rng.unit() * std::max(1.0, most_strings));

  std::vector<int32_t> ruined;  // routes already cut, at most `strings`
  std::vector<int32_t> kept;
  if (seed == 0) seed = 1 + rng.below(n);
  for (int32_t q = -1; q < nb.k && static_cast<int32_t>(ruined.size()) < strings; ++q) {
    const int32_t c = q < 0 ? seed : nb.of(seed)[q];
    const int32_t r = s.route_of[c];
    if (r < 0 || std::find(ruined.begin(), ruined.end(), r) != ruined.end()) continue;
    ruined.push_back(r);
    const route_data& rd = s.routes[r];
    const int32_t size = rd.size();
    const int32_t cap = std::max(1, static_cast<int32_t>(std::min(longest, double(size))));
    const int32_t length = 1 + rng.below(cap);
    // A string of `length` holding c, its start drawn among those that fit.
    const int32_t p = s.pos_of[c];
    const int32_t first = std::max(1, p - length + 1), last = std::min(p, size - length + 1);
    const int32_t start = first + rng.below(last - first + 1);
    if (start > 1) touched.push_back(rd.node[start - 1]);
    if (start + length <= size) touched.push_back(rd.node[start + length]);
    kept.clear();
    for (int32_t x = 1; x <= size; ++x) {
      const int32_t node = rd.node[x];
      if (x >= start && x < start + length) {
        removed.push_back(node);
        s.route_of[node] = -1;
      } else {
        kept.push_back(node);
      }
    }
    set_route(inst, s, r, kept, ++clock);
  }
}

}  // namespace cvrp::solve
