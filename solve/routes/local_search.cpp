#include "solve/routes/local_search.h"

#include <algorithm>

#include "solve/routes/moves.h"

namespace cvrp::solve {

namespace {

// Improvements below this are rounding noise of the double sums, not moves.
constexpr double improvement_threshold = -1e-7;

void wake(local_search& ls, int32_t c) {
  if (!ls.awake[c]) {
    ls.awake[c] = 1;
    ls.queue.push_back(c);
  }
}

// Wakes every placed customer, keeping what each has looked at.
void wake_all_placed(local_search& ls, const solution& s) {
  for (size_t c = 1; c < s.route_of.size(); ++c) {
    if (s.route_of[c] >= 0) wake(ls, static_cast<int32_t>(c));
  }
}

// c's cheapest gaps in route r, from the table while r keeps its stamp.
best_gaps gaps_in(local_search& ls, const search_instance& inst, const neighbour_lists& nb,
                  const solution& s, int32_t r, int32_t c) {
  const uint64_t key = (static_cast<uint64_t>(c) << 32) | static_cast<uint32_t>(r);
  known_gaps& slot = ls.gap_table[(key * 0x9E3779B97F4A7C15ull) >> (64 - ls.gap_table_bits)];
  const int64_t stamp = s.routes[r].stamp;
  if (slot.c != c || slot.route != r || slot.stamp != stamp) {
    slot.c = c;
    slot.route = r;
    slot.stamp = stamp;
    slot.gaps =
        ls.near_gaps ? cheapest_near_gaps(inst, nb, s, r, c) : cheapest_gaps(inst, s.routes[r], c);
  }
  return slot.gaps;
}

}  // namespace

local_search make_local_search(int32_t n) {
  local_search ls;
  ls.awake.assign(static_cast<size_t>(n + 1), 0);
  ls.looked.assign(static_cast<size_t>(n + 1), -1);
  // About eight entries a customer (a customer's neighbours lie in a few
  // routes), at most 2^17 (7 MB).
  ls.gap_table_bits = 3;
  while (ls.gap_table_bits < 17 && (int64_t{1} << ls.gap_table_bits) < 8 * (int64_t{n} + 1))
    ++ls.gap_table_bits;
  ls.gap_table.resize(size_t{1} << ls.gap_table_bits);
  return ls;
}

void wake_near(local_search& ls, const neighbour_lists& nb, int32_t c) {
  wake(ls, c);
  if (!ls.listers && !ls.whole_routes) return;
  for (int32_t q = nb.starts[c]; q < nb.starts[c + 1]; ++q) wake(ls, nb.listed_by[q]);
}

void wake_route(local_search& ls, const neighbour_lists& nb, const solution& s, int32_t r) {
  const route_data& rd = s.routes[r];
  for (int32_t p = 1; p <= rd.size(); ++p) wake_near(ls, nb, rd.node[p]);
}

void wake_all(local_search& ls, const solution& s) {
  std::fill(ls.looked.begin(), ls.looked.end(), -1);
  wake_all_placed(ls, s);
}

bool descend(const search_instance& inst, const neighbour_lists& nb, solution& s,
             const cost_evaluator& costs, local_search& ls, random_source& rng,
             const std::function<bool()>& must_stop) {
  int32_t empty = first_empty_route(s);
  while (!ls.queue.empty()) {
    // A random awake customer: the order of the descent is the seed's.
    const int32_t pick = rng.below(static_cast<int32_t>(ls.queue.size()));
    std::swap(ls.queue[pick], ls.queue.back());
    const int32_t u = ls.queue.back();
    ls.queue.pop_back();
    ls.awake[u] = 0;

    move_scan scan{inst, s, costs, {}, 0, nullptr};
    scan.best.delta = improvement_threshold;
    scan.longest_swap = ls.longest_swap;
    const int64_t since = ls.looked[u];
    const int64_t stamp_u = s.routes[s.route_of[u]].stamp;
    const int32_t* list = nb.of(u);
    ls.changed_near.clear();
    for (int32_t r = 0; r < nb.k; ++r) {
      const int32_t v = list[r];
      // Neither route changed since u was last looked at: nothing new here.
      if (stamp_u <= since && s.routes[s.route_of[v]].stamp <= since) continue;
      try_relocates(scan, u, v);
      try_swaps(scan, u, v);
      try_two_opts(scan, u, v);
      if (ls.ejections) ls.changed_near.push_back(v);
      const int32_t rv = s.route_of[v];
      if (ls.swap_star && rv != s.route_of[u]) {
        // u's cheapest gaps in v's route and v's in u's (copies: the two
        // may share a slot of the table).
        const best_gaps u_in_v = gaps_in(ls, inst, nb, s, rv, u);
        const best_gaps v_in_u = gaps_in(ls, inst, nb, s, s.route_of[u], v);
        try_swap_star(scan, u, v, u_in_v, v_in_u);
      }
    }
    if (ls.ejections) try_ejections(scan, nb, u, ls.changed_near);
    if (empty >= 0 && (stamp_u > since || s.routes[empty].stamp > since)) {
      try_relocates_to_empty(scan, u, empty);
    }
    ls.moves_evaluated += scan.evaluated;
    ls.looked[u] = ls.clock;
    if (scan.best.delta >= improvement_threshold) continue;

    const move_plan m = scan.best;
    if (!ls.whole_routes) {
      // The ends of the pieces are the customers whose neighbours change.
      ls.joins.clear();
      for (int32_t p = 0; p < m.routes; ++p) {
        for (int32_t g = 0; g < m.plan[p].count; ++g) {
          const segment& piece = m.plan[p].part[g];
          if (piece.lo > piece.hi) continue;
          const route_data& rd = s.routes[piece.r];
          ls.joins.push_back(rd.node[piece.lo]);
          ls.joins.push_back(rd.node[piece.hi]);
        }
      }
    }
    const walked_routes before =
        ls.check_gains ? walk_move_routes(inst, s, m, costs) : walked_routes{};
    apply_move(inst, s, m, ++ls.clock, ls.scratch);
    if (ls.check_gains) check_claimed_gain(m, before, walk_move_routes(inst, s, m, costs));
    if (ls.whole_routes) {
      for (int32_t p = 0; p < m.routes; ++p) wake_route(ls, nb, s, m.plan[p].r);
    } else {
      for (const int32_t c : ls.joins) {
        if (c != 0) wake_near(ls, nb, c);
      }
    }
    wake(ls, u);
    // A move may fill the empty route or empty another; when an empty route
    // appears where there was none, everyone may now want to move into it.
    const int32_t was_empty = empty;
    empty = first_empty_route(s);
    if (was_empty < 0 && empty >= 0) wake_all_placed(ls, s);
    if ((++ls.moves_applied & 255) == 0 && must_stop && must_stop()) return false;
  }
  return true;
}

}  // namespace cvrp::solve
