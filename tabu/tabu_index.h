// An index kept beside the tabu list: the distinct pairs of positions its
// entries hold, each with the number of entries that hold it in either
// order.  The list holds tens of entries, so the index is as small: the
// scan visits its pairs to mark a row's tabu positions instead of asking a
// table of every pair of positions.  The list itself keeps its entries, its
// order and its operations; the index only mirrors it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tabu/tabu_list.h"

namespace cvrp {

struct tabu_pair {
  int32_t low;    // the smaller position
  int32_t high;   // the larger one (equal to low for an entry (a, a))
  int32_t count;  // entries holding (low, high) or (high, low); above 0
};

struct tabu_index {
  int32_t m = 0;                 // positions 0 to m - 1
  int32_t entries = 0;           // entries in the list
  std::vector<tabu_pair> pairs;  // distinct, in no particular order
};

// Readies the index for positions 0 to m - 1, empty.
void start_tabu_index(int32_t m, tabu_index* index);

// True when the list holds (a, b) or (b, a): tabu_contains(a, b) ||
// tabu_contains(b, a) on the mirrored list.
bool index_holds(const tabu_index& index, int32_t a, int32_t b);

// The tabu list as the search keeps it: head and tail, and with the fast
// path the index beside them (nullptr: the plain list alone).
struct tabu_ledger {
  tabu_entry* head = nullptr;
  tabu_entry* tail = nullptr;
  tabu_index* index = nullptr;
};

// Appends `entry` at the newest end: tabu_append, or with an index the same
// link found through tail, and the pair counted.
void ledger_append(tabu_entry* entry, tabu_ledger* list);

// Unlinks and releases the oldest entry (the list must not be empty).
void ledger_unlink_head(tabu_ledger* list);

// The number of entries: tabu_count, or the index's count.
int32_t ledger_count(const tabu_ledger& list);

// True when the list has no index, or when the index counts the list's
// entries and holds the pair of each: the Debug build's check after every
// iteration's append.  Linear in the length of the list.
bool ledger_is_mirrored(const tabu_ledger& list);

}  // namespace cvrp
