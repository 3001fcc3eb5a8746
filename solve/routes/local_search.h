// The descent to a local optimum over the granular neighbourhoods.  Only
// customers woken by a change are looked at, and for each only the pairs
// whose routes changed since it was last looked at (route stamps), so after
// a ruin and recreate the search starts from what changed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solve/random/random_source.h"
#include "solve/routes/gain_check.h"
#include "solve/routes/neighbour_lists.h"
#include "solve/routes/routes.h"
#include "solve/routes/swap_star_moves.h"

namespace cvrp::solve {

// A customer's cheapest gaps in a route while it had that stamp.
struct known_gaps {
  int32_t c = -1, route = -1;
  int64_t stamp = -1;
  best_gaps gaps;
};

// The descent's own state, kept across descents of one run.
struct local_search {
  std::vector<char> awake;      // per customer: queued
  std::vector<int32_t> queue;   // the awake customers
  std::vector<int64_t> looked;  // per customer: the stamp counter when last looked at
  int64_t clock = 0;            // the change counter: every route change takes the next value
  move_scratch scratch;
  // SWAP*: a customer's cheapest gaps in a route, valid while that route
  // keeps the stamp (a stamp names one content of a route for the whole
  // run), so a scan reuses what an earlier scan of it or of a neighbour
  // found.  Direct-mapped by customer and route: a clash only costs the
  // gaps found afresh.
  std::vector<known_gaps> gap_table;
  int32_t gap_table_bits = 0;
  // true: a change wakes its routes' every customer (a true local optimum of
  // every family); false: only the customers at the new joins (and, with
  // `listers`, those that list them): quicker, the descent then ends where
  // the changes settle.  The run sets both from its settings.
  bool whole_routes = true;
  bool listers = true;
  bool swap_star = true;     // also try SWAP* between u's route and each neighbour's
  bool near_gaps = false;    // SWAP*'s gaps only beside neighbours (cheapest_near_gaps)
  int32_t longest_swap = 2;  // the longest strings that swaps exchange (2 or 3)
  bool ejections = false;    // also try ejection chains (try_ejections)
  // The neighbours of the customer looked at whose pairs with it changed.
  std::vector<int32_t> changed_near;
  std::vector<int32_t> joins;  // the customers at the joins of the move being made
  int64_t moves_evaluated = 0;
  int64_t moves_applied = 0;
  // Walk the routes of every move applied, before and after, and abort when
  // it did not change the penalised cost by what it claimed (gain_check.h).
  bool check_gains = check_gains_by_default;
};

// Sized for n customers, nobody awake.
local_search make_local_search(int32_t n);

// Wakes the customers of route r and those whose neighbour lists hold them.
void wake_route(local_search& ls, const neighbour_lists& nb, const solution& s, int32_t r);

// Wakes customer c and those whose neighbour lists hold it.
void wake_near(local_search& ls, const neighbour_lists& nb, int32_t c);

// Wakes every placed customer and forgets what was looked at.
void wake_all(local_search& ls, const solution& s);

// Applies the best improving move of each woken customer in random order
// until none is left (a local optimum of all the move families) or
// must_stop says so (checked every 256 moves); returns false if stopped.
bool descend(const search_instance& inst, const neighbour_lists& nb, solution& s,
             const cost_evaluator& costs, local_search& ls, random_source& rng,
             const std::function<bool()>& must_stop);

}  // namespace cvrp::solve
