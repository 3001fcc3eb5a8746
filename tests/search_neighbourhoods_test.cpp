// The descent's neighbourhoods enumerated by brute force, apart from its
// code: every move each family claims (README, moves.h) built as whole new
// routes and priced by the whole solution's cost walked afresh.  At the end
// of a descent none of them may improve.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search_fixture.h"
#include "solve/routes/local_search.h"

using namespace cvrp;
using namespace cvrp::solve;

namespace {

using route_list = std::vector<std::vector<int32_t>>;

// The weight of a unit of duration above the limit, in the cases that have one.
constexpr double duration_weight = 2;

// Distance + weight x overload + duration_weight x the duration above the
// limit of whole routes, every leg walked.
double walked_cost(const search_instance& inst, const route_list& routes, double weight) {
  double total = 0;
  for (const std::vector<int32_t>& r : routes) {
    int32_t last = 0, load = 0;
    double length = 0;
    for (const int32_t c : r) {
      length += leg(inst, last, c);
      load += inst.demand[c];
      last = c;
    }
    length += leg(inst, last, 0);
    total += length + weight * std::max(0, load - inst.capacity);
    if (inst.limits.duration_limited()) {
      const double duration = length + inst.limits.service_time * static_cast<double>(r.size());
      total += duration_weight * std::max(0.0, duration - inst.limits.duration);
    }
  }
  return total;
}

std::vector<int32_t> slice(const std::vector<int32_t>& r, size_t from, size_t to) {
  return {r.begin() + static_cast<std::ptrdiff_t>(from),
          r.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::vector<int32_t> joined(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int32_t> reversed(std::vector<int32_t> a) {
  std::reverse(a.begin(), a.end());
  return a;
}

std::string text_of(const route_list& routes) {
  std::string t;
  for (const std::vector<int32_t>& r : routes) {
    t += " [";
    for (const int32_t c : r) t += " " + std::to_string(c);
    t += " ]";
  }
  return t;
}

// The best of each family's moves, and how many it priced.
struct family_scan {
  explicit family_scan(const char* family) : name(family) {}
  const char* name;
  int64_t priced = 0;
  double best = 0;  // the lowest change of cost found
  std::string best_move;
};

// Enumerates the neighbourhoods of `routes`.  The descent makes a move for
// a customer u and a neighbour v of u's list (nb.of(u)), the move bringing
// them together as each family's comment says; `near` is that rule for a
// join of two customers (0: the depot, never a neighbour).
struct enumerator {
  const search_instance& inst;
  const neighbour_lists& nb;
  double weight;
  route_list routes;
  double cost;
  family_scan relocate{"relocation of 1-3 customers"}, to_empty{"relocation into an empty route"},
      swap{"swap of strings of 1 to longest_swap"}, two_opt{"2-opt"}, two_opt_star{"2-opt*"},
      swap_star{"SWAP*"};
  bool near_gaps = false;   // SWAP* puts u only beside its neighbours (local_search::near_gaps)
  size_t longest_swap = 2;  // local_search::longest_swap

  bool listed(int32_t u, int32_t v) const {
    if (u == 0 || v == 0) return false;
    const int32_t* row = nb.of(u);
    return std::find(row, row + nb.k, v) != row + nb.k;
  }
  bool near(int32_t x, int32_t y) const { return listed(x, y) || listed(y, x); }

  void offer(family_scan& f, const route_list& after) {
    ++f.priced;
    const double change = walked_cost(inst, after, weight) - cost;
    if (change < f.best) f.best = change, f.best_move = text_of(after);
  }
  route_list with(size_t a, std::vector<int32_t> ra) const {
    route_list out = routes;
    out[a] = std::move(ra);
    return out;
  }
  route_list with(size_t a, std::vector<int32_t> ra, size_t b, std::vector<int32_t> rb) const {
    route_list out = routes;
    out[a] = std::move(ra);
    out[b] = std::move(rb);
    return out;
  }

  // A string of 1 to 3 consecutive customers, either way round, into any
  // gap of any route but its own place: made for u at the string's end that
  // meets v at the gap (... v u ... or ... u v ...).  Into an empty route
  // only forward and never a whole route (for every u: no neighbour there).
  void relocations() {
    for (size_t a = 0; a < routes.size(); ++a) {
      const std::vector<int32_t>& ra = routes[a];
      for (size_t c = 1; c <= 3; ++c) {
        for (size_t s = 0; s + c <= ra.size(); ++s) {
          const std::vector<int32_t> rest = joined(slice(ra, 0, s), slice(ra, s + c, ra.size()));
          for (const bool rev : {false, true}) {
            if (rev && c == 1) continue;
            const std::vector<int32_t> str =
                rev ? reversed(slice(ra, s, s + c)) : slice(ra, s, s + c);
            for (size_t b = 0; b < routes.size(); ++b) {
              const std::vector<int32_t>& base = b == a ? rest : routes[b];
              if (base.empty()) {
                if (b != a && !rev && c < ra.size()) offer(to_empty, with(a, rest, b, str));
                continue;
              }
              for (size_t g = 0; g <= base.size(); ++g) {
                if (b == a && g == s) continue;  // its own place (reversed there: a 2-opt)
                const int32_t x = g > 0 ? base[g - 1] : 0, y = g < base.size() ? base[g] : 0;
                if (!listed(str.front(), x) && !listed(str.back(), y)) continue;
                const std::vector<int32_t> rb =
                    joined(joined(slice(base, 0, g), str), slice(base, g, base.size()));
                offer(relocate, b == a ? with(a, rb) : with(a, rest, b, rb));
              }
            }
          }
        }
      }
    }
  }

  // 1 to longest_swap customers starting at u exchanged, in order, with 1
  // to longest_swap of another route starting at v (u takes v's place) or
  // right after v.
  void swaps() {
    for (size_t a = 0; a < routes.size(); ++a) {
      for (size_t b = a + 1; b < routes.size(); ++b) {
        const std::vector<int32_t>&ra = routes[a], &rb = routes[b];
        for (size_t x = 1; x <= longest_swap; ++x) {
          for (size_t y = 1; y <= longest_swap; ++y) {
            for (size_t i = 0; i + x <= ra.size(); ++i) {
              for (size_t j = 0; j + y <= rb.size(); ++j) {
                const int32_t before_i = i > 0 ? ra[i - 1] : 0, before_j = j > 0 ? rb[j - 1] : 0;
                if (!listed(ra[i], rb[j]) && !listed(ra[i], before_j) && !listed(rb[j], ra[i]) &&
                    !listed(rb[j], before_i))
                  continue;
                offer(swap, with(a,
                                 joined(joined(slice(ra, 0, i), slice(rb, j, j + y)),
                                        slice(ra, i + x, ra.size())),
                                 b,
                                 joined(joined(slice(rb, 0, j), slice(ra, i, i + x)),
                                        slice(rb, j + y, rb.size()))));
              }
            }
          }
        }
      }
    }
  }

  // Inside a route: the stretch after u up to v (or after v up to u)
  // reversed, so that they become adjacent.
  void two_opts() {
    for (size_t a = 0; a < routes.size(); ++a) {
      const std::vector<int32_t>& ra = routes[a];
      for (size_t p = 0; p < ra.size(); ++p) {
        for (size_t q = p + 2; q < ra.size(); ++q) {
          if (!near(ra[p], ra[q])) continue;
          offer(two_opt,
                with(a, joined(joined(slice(ra, 0, p + 1), reversed(slice(ra, p + 1, q + 1))),
                               slice(ra, q + 1, ra.size()))));
        }
      }
    }
  }

  // Two routes cut after p and q customers: each head with the other's
  // tail (made for the two customers of either new join), or the heads
  // joined (one reversed) and the tails joined, both routes either way
  // round (made for the two customers at the heads' join).
  void two_opt_stars() {
    for (size_t a = 0; a < routes.size(); ++a) {
      for (size_t b = a + 1; b < routes.size(); ++b) {
        const std::vector<int32_t>&ra = routes[a], &rb = routes[b];
        if (ra.empty() || rb.empty()) continue;
        for (size_t p = 0; p <= ra.size(); ++p) {
          for (size_t q = 0; q <= rb.size(); ++q) {
            const int32_t a_head = p > 0 ? ra[p - 1] : 0, a_tail = p < ra.size() ? ra[p] : 0;
            const int32_t b_head = q > 0 ? rb[q - 1] : 0, b_tail = q < rb.size() ? rb[q] : 0;
            const std::vector<int32_t> ha = slice(ra, 0, p), ta = slice(ra, p, ra.size());
            const std::vector<int32_t> hb = slice(rb, 0, q), tb = slice(rb, q, rb.size());
            if (near(a_head, b_tail) || near(b_head, a_tail))
              offer(two_opt_star, with(a, joined(ha, tb), b, joined(hb, ta)));
            if (near(a_head, b_head)) {
              const std::vector<int32_t> heads = joined(ha, reversed(hb));
              const std::vector<int32_t> tails = joined(reversed(ta), tb);
              offer(two_opt_star, with(a, heads, b, tails));
              offer(two_opt_star, with(a, reversed(tails), b, reversed(heads)));
            }
          }
        }
      }
    }
  }

  // u and v of two routes exchanged, each put at every place of the other
  // route (its ends among them).  With near gaps only at the other's place,
  // at the route's two ends, or beside a customer that the one put there
  // lists.
  bool promised_gap(int32_t c, const std::vector<int32_t>& rest, size_t g, size_t place) const {
    if (!near_gaps || g == place || g == 0 || g == rest.size()) return true;
    return listed(c, rest[g - 1]) || listed(c, rest[g]);
  }
  void swap_stars() {
    for (size_t a = 0; a < routes.size(); ++a) {
      for (size_t b = 0; b < routes.size(); ++b) {
        if (a == b) continue;
        const std::vector<int32_t>&ra = routes[a], &rb = routes[b];
        for (size_t i = 0; i < ra.size(); ++i) {
          for (size_t j = 0; j < rb.size(); ++j) {
            if (!listed(ra[i], rb[j])) continue;
            const std::vector<int32_t> rest_a =
                joined(slice(ra, 0, i), slice(ra, i + 1, ra.size()));
            const std::vector<int32_t> rest_b =
                joined(slice(rb, 0, j), slice(rb, j + 1, rb.size()));
            for (size_t ga = 0; ga <= rest_a.size(); ++ga) {
              if (!promised_gap(rb[j], rest_a, ga, i)) continue;
              for (size_t gb = 0; gb <= rest_b.size(); ++gb) {
                if (!promised_gap(ra[i], rest_b, gb, j)) continue;
                offer(swap_star, with(a,
                                      joined(joined(slice(rest_a, 0, ga), {rb[j]}),
                                             slice(rest_a, ga, rest_a.size())),
                                      b,
                                      joined(joined(slice(rest_b, 0, gb), {ra[i]}),
                                             slice(rest_b, gb, rest_b.size()))));
              }
            }
          }
        }
      }
    }
  }
};

route_list routes_of(const solution& s) {
  route_list out;
  for (const route_data& r : s.routes) out.emplace_back(r.node.begin() + 1, r.node.end() - 1);
  return out;
}

struct neighbourhood_case {
  const char* name;
  int32_t n, capacity, k;      // k >= n - 1: every customer lists every other
  double weight;               // of a unit of overload
  std::vector<int32_t> sizes;  // the start's routes (0: an empty one)
  bool integral, asymmetric;
  bool swap_star;            // off, swaps alone exchange customers (search_settings.swap_star)
  bool near_gaps;            // SWAP*'s places only beside neighbours (local_search.near_gaps)
  double duration = 0;       // the routes' duration limit (service 5 a customer); 0: none
  int32_t longest_swap = 2;  // local_search::longest_swap
};

// Demands 1-10 (5.5 on average): capacity 15 over three routes overloads.
// Where every customer lists every other, each 2-opt* join and each swap
// after v is also made from the other side, so one left out goes unseen:
// short lists show it.  Tight routes at a weight of 100 block most
// relocations, so that the exchanges' moves are the ones that improve.
// With a duration limit (legs of 0-140 in a 100 x 100 square), routes of
// four or five customers run over it: the duration's penalty steers.
// clang-format off
const neighbourhood_case neighbourhood_cases[] = {
  {"everyone listed, room",            10, 30, 9,  4,   {4, 3, 3},    true,  false, true,  false},
  {"everyone listed, overloaded",      12, 15, 11, 4,   {5, 4, 3},    true,  false, true,  false},
  {"granular, room, an empty route",   12, 30, 3,  4,   {5, 4, 3, 0}, true,  false, true,  false},
  {"granular, overloaded",             11, 15, 4,  4,   {4, 4, 3},    true,  false, true,  false},
  {"granular, asymmetric",             10, 25, 3,  4,   {4, 3, 3},    true,  true,  true,  false},
  {"granular, asymmetric, real",       12, 20, 4,  4,   {5, 4, 3, 0}, false, true,  true,  false},
  {"granular, tight",                  12, 24, 3,  100, {4, 4, 4},    true,  false, true,  false},
  {"granular, tight, asymmetric",      12, 24, 3,  100, {4, 4, 4},    true,  true,  true,  false},
  {"granular, tight, no SWAP*",        12, 24, 3,  100, {4, 4, 4},    true,  false, false, false},
  {"granular, overloaded, no SWAP*",   11, 15, 4,  4,   {4, 4, 3},    true,  true,  false, false},
  {"granular, near gaps",              14, 30, 3,  4,   {6, 5, 3},    true,  false, true,  true},
  {"granular, tight, near gaps",       12, 24, 3,  100, {4, 4, 4},    true,  true,  true,  true},
  {"everyone listed, duration",        10, 30, 9,  4,   {4, 3, 3},    true,  false, true,  false, 220},
  {"granular, duration, asymmetric",   12, 40, 4,  4,   {5, 4, 3, 0}, false, true,  true,  false, 200},
  {"granular, duration, tight",        12, 40, 3,  4,   {4, 4, 4},    true,  false, true,  false, 160},
  {"granular, duration, near gaps",    14, 40, 3,  4,   {6, 5, 3},    true,  false, true,  true,  200},
  {"granular, tight, swaps of 3",      12, 24, 3,  100, {4, 4, 4},    true,  false, true,  true,  0,   3},
  {"granular, overloaded, swaps of 3", 11, 15, 4,  4,   {4, 4, 3},    true,  true,  false, false, 0,   3},
  {"everyone listed, swaps of 3",      12, 30, 11, 4,   {5, 4, 3},    false, true,  true,  false, 0,   3},
};
// clang-format on

}  // namespace

// From several starts on each fixture, the descent's end: no move of any
// family it claims improves the cost walked afresh by more than its own
// threshold (1e-7; the fixtures' sums round at about 1e-13, and a missed
// move on them gains a unit or more with integer distances).  Each family
// is priced somewhere, so none passes by being empty.
TEST(SearchNeighbourhoods, NoClaimedMoveImprovesTheDescentsEnd) {
  const uint32_t starts = 100;
  for (const neighbourhood_case& c : neighbourhood_cases) {
    SCOPED_TRACE(c.name);
    const double weight = c.weight;
    std::vector<int64_t> priced(6, 0);
    for (uint32_t seed = 1; seed <= starts; ++seed) {
      SCOPED_TRACE(seed);
      search_fixture f(c.n, c.capacity, c.integral, c.asymmetric, 100 + seed);
      if (c.duration > 0) f.instance.limits = {c.duration, 5};
      const search_instance& inst = f.instance;
      const neighbour_lists nb = make_neighbour_lists(inst, c.k);
      solution s = routes_of_sizes(inst, c.sizes, seed);
      local_search ls = make_local_search(inst.n);
      ls.check_gains = true;
      ls.swap_star = c.swap_star;
      ls.near_gaps = c.near_gaps;
      ls.longest_swap = c.longest_swap;
      random_source rng(seed);
      wake_all(ls, s);
      ASSERT_TRUE(descend(inst, nb, s, cost_evaluator(inst, weight, duration_weight), ls, rng, {}));
      enumerator e{inst, nb, weight, routes_of(s), 0};
      e.cost = walked_cost(inst, e.routes, weight);
      e.near_gaps = c.near_gaps;
      e.longest_swap = static_cast<size_t>(c.longest_swap);
      e.relocations();
      e.swaps();
      e.two_opts();
      e.two_opt_stars();
      if (c.swap_star) e.swap_stars();
      int32_t at = 0;
      for (const family_scan* fam :
           {&e.relocate, &e.to_empty, &e.swap, &e.two_opt, &e.two_opt_star, &e.swap_star}) {
        EXPECT_GE(fam->best, -1e-7)
            << fam->name << " improves " << text_of(e.routes) << " to" << fam->best_move;
        priced[at++] += fam->priced;
      }
    }
    for (size_t fam = 0; fam < priced.size(); ++fam) {
      if (fam == 1 && std::count(c.sizes.begin(), c.sizes.end(), 0) == 0) continue;
      if (fam == 5 && !c.swap_star) continue;
      EXPECT_GT(priced[fam], 0) << "family " << fam;
    }
  }
}
