#include "tabu/tabu_index.h"

#include <cstddef>

namespace {

void count_pair(tabu_index* index, int32_t a, int32_t b, int32_t change) {
  index->pairs[static_cast<std::size_t>(a * index->m + b)] += change;
  if (a != b) index->pairs[static_cast<std::size_t>(b * index->m + a)] += change;
  index->entries += change;
}

}  // namespace

void start_tabu_index(int32_t m, tabu_index* index) {
  index->m = m;
  index->entries = 0;
  index->pairs.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0);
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
  return count == list.index->entries;
}
