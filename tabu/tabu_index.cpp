/*
 * Keeps the tabu list and its optional index in step. Appending and unlinking through the ledger
 * change the list and, when an index is attached, pass the entry's pair to count_pair;
 * ledger_count then reads the index instead of walking the list. A list changed without these
 * functions would leave its index stale.
 */
#include "tabu/tabu_index.h"

#include <cstddef>

namespace cvrp {

namespace {

// The pair (a, b) in either order, or pairs.end().
std::vector<tabu_pair>::iterator find_pair(tabu_index* index, int32_t a, int32_t b) {
  const int32_t low = a < b ? a : b;
  const int32_t high = a < b ? b : a;
  auto p = index->pairs.begin();
  while (p != index->pairs.end() && (p->low != low || p->high != high)) ++p;
  return p;
}

void count_pair(tabu_index* index, int32_t a, int32_t b, int32_t change) {
  index->entries += change;
  const auto p = find_pair(index, a, b);
  if (p == index->pairs.end()) {
    index->pairs.push_back({a < b ? a : b, a < b ? b : a, change});
    return;
  }
  // Entries (3, 7) and (7, 3) share one pair with count 2; unlinking one leaves count 1, so the
  // pair stays tabu until the other goes too.
  p->count += change;
  if (p->count != 0) return;
  *p = index->pairs.back();  // order means nothing: the last fills the gap
  index->pairs.pop_back();
}

}  // namespace

void start_tabu_index(int32_t m, tabu_index* index) {
  index->m = m;
  index->entries = 0;
  index->pairs.clear();
  index->pairs.reserve(64);
}

bool index_holds(const tabu_index& index, int32_t a, int32_t b) {
  const int32_t low = a < b ? a : b;
  const int32_t high = a < b ? b : a;
  for (const tabu_pair& p : index.pairs)
    if (p.low == low && p.high == high) return true;
  return false;
}

void ledger_append(tabu_entry* entry, tabu_ledger* list) {
  if (list->index == nullptr) {
    tabu_append(entry, &list->head, &list->tail);
    return;
  }
  tabu_append_at_tail(entry, &list->head, &list->tail);
  count_pair(list->index, entry->no1, entry->no2, 1);
}

void ledger_unlink_head(tabu_ledger* list) {
  // Must come before the unlink, which deletes the entry whose positions are read here.
  if (list->index != nullptr) count_pair(list->index, list->head->no1, list->head->no2, -1);
  tabu_unlink(list->head, &list->head, &list->tail);
}

int32_t ledger_count(const tabu_ledger& list) {
  return list.index != nullptr ? list.index->entries : tabu_count(&list.head);
}

bool ledger_is_mirrored(const tabu_ledger& list) {
  if (list.index == nullptr) return true;
  int32_t count = 0;
  for (const tabu_entry* e = list.head; e != nullptr; e = e->next, ++count)
    if (!index_holds(*list.index, e->no1, e->no2)) return false;
  // The walk proves only that each entry's pair is present; comparing totals also catches an index
  // that counts too many entries.
  return count == list.index->entries;
}

}  // namespace cvrp
