// The tabu list: the most recent swap moves of the tabu search, oldest at
// `head`, newest at `tail`, as a doubly linked list of heap entries.  The
// list knows nothing of the tenure; the search decides when entries go.
#pragma once

#include <cstdint>

namespace cvrp {

struct tabu_entry {
  int32_t no1;       // first position of the swap ("no": node, here a position)
  int32_t no2;       // second position of the swap
  tabu_entry* next;  // the next newer entry; nullptr at the tail
  tabu_entry* prev;  // the next older entry; nullptr at the head
};

// Appends `entry` (allocated by the caller; the list owns it from now on) at
// the newest end.  Finds the last entry by walking from head.
void tabu_append(tabu_entry* entry, tabu_entry** head, tabu_entry** tail);

// The same as tabu_append, the last entry taken from `tail` instead of a
// walk: constant time.
void tabu_append_at_tail(tabu_entry* entry, tabu_entry** head, tabu_entry** tail);

// Takes `entry` (a member, or nullptr for nothing) out of the list and
// releases it.
void tabu_unlink(tabu_entry* entry, tabu_entry** head, tabu_entry** tail);

// 1 when an entry holds exactly the ordered pair (no1, no2), else 0.
int32_t tabu_contains(int32_t no1, int32_t no2, tabu_entry* const* head);

// The number of entries.
int32_t tabu_count(tabu_entry* const* head);

}  // namespace cvrp
