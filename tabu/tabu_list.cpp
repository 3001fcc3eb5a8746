#include "tabu/tabu_list.h"

namespace cvrp {

void tabu_append(tabu_entry* entry, tabu_entry** head, tabu_entry** tail) {
  if (*tail == nullptr) {
    entry->next = nullptr;
    entry->prev = nullptr;
    *head = entry;
    *tail = entry;
    return;
  }
  // The walk from head, not a step from tail, is on purpose: it is the
  // append as the list's callers know it, cost included.  The search's fast
  // path uses tabu_append_at_tail, which leaves the same list.
  tabu_entry* last = *head;
  while (last->next != nullptr) last = last->next;
  last->next = entry;
  entry->next = nullptr;
  entry->prev = last;
  *tail = entry;
}

void tabu_append_at_tail(tabu_entry* entry, tabu_entry** head, tabu_entry** tail) {
  entry->next = nullptr;
  entry->prev = *tail;
  if (*tail == nullptr)
    *head = entry;
  else
    (*tail)->next = entry;
  *tail = entry;
}

void tabu_unlink(tabu_entry* entry, tabu_entry** head, tabu_entry** tail) {
  if (entry == nullptr) return;
  if (entry == *head) {
    *head = entry->next;
    if (*head != nullptr)
      (*head)->prev = nullptr;
    else
      *tail = nullptr;
  } else {
    entry->prev->next = entry->next;
    if (entry != *tail)
      entry->next->prev = entry->prev;
    else
      *tail = entry->prev;
  }
  delete entry;
}

int32_t tabu_contains(int32_t no1, int32_t no2, tabu_entry* const* head) {
  for (const tabu_entry* e = *head; e != nullptr; e = e->next)
    if (e->no1 == no1 && e->no2 == no2) return 1;
  return 0;
}

int32_t tabu_count(tabu_entry* const* head) {
  int32_t count = 0;
  for (const tabu_entry* e = *head; e != nullptr; e = e->next) ++count;
  return count;
}

}  // namespace cvrp
