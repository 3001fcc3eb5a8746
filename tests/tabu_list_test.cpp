// The tabu list: appends at the newest end, unlinks anywhere, ordered pairs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tabu/tabu_list.h"

using namespace cvrp;

namespace {

// Runs the tabu list's free functions through a small holder that owns the head and tail pointers
// they update. Tests append pairs, unlink some of them and compare what remains by walking the
// links both ways, so a wrong prev shows up as well as a wrong next. The holder's destructor
// unlinks at the head until the list is empty, which relies on each unlink moving head on.
struct list {
  tabu_entry* head = nullptr;
  tabu_entry* tail = nullptr;
  ~list() {
    while (head != nullptr) tabu_unlink(head, &head, &tail);
  }
  tabu_entry* append(int32_t no1, int32_t no2) {
    auto* e = new tabu_entry{no1, no2, nullptr, nullptr};
    tabu_append(e, &head, &tail);
    return e;
  }
  // The pairs from head to tail, checked against the walk from tail back.
  std::vector<std::pair<int32_t, int32_t>> pairs() const {
    std::vector<std::pair<int32_t, int32_t>> forward, backward;
    for (const tabu_entry* e = head; e != nullptr; e = e->next)
      forward.emplace_back(e->no1, e->no2);
    for (const tabu_entry* e = tail; e != nullptr; e = e->prev)
      backward.emplace_back(e->no1, e->no2);
    // Reading backward from its end restores head-to-tail order; for three entries, a missing prev
    // link would leave it shorter than forward.
    EXPECT_EQ(std::vector(backward.rbegin(), backward.rend()), forward);
    if (head != nullptr) {
      EXPECT_EQ(head->prev, nullptr);
      EXPECT_EQ(tail->next, nullptr);
    } else {
      EXPECT_EQ(tail, nullptr);
    }
    return forward;
  }
};

using pairs = std::vector<std::pair<int32_t, int32_t>>;

TEST(tabu_list, append_keeps_the_oldest_at_head) {
  list l;
  tabu_entry* e1 = l.append(1, 2);
  EXPECT_EQ(l.head, e1);
  EXPECT_EQ(l.tail, e1);
  tabu_entry* e2 = l.append(3, 4);
  tabu_entry* e3 = l.append(5, 6);
  EXPECT_EQ(l.head, e1);
  EXPECT_EQ(l.tail, e3);
  EXPECT_EQ(e1->next, e2);
  EXPECT_EQ(e3->prev, e2);
  EXPECT_EQ(l.pairs(), (pairs{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(tabu_count(&l.head), 3);
}

TEST(tabu_list, unlink_joins_the_neighbours_wherever_the_entry_stands) {
  const struct {
    int which;  // 0 head, 1 middle, 2 tail
    pairs left;
  } cases[] = {{0, {{3, 4}, {5, 6}}}, {1, {{1, 2}, {5, 6}}}, {2, {{1, 2}, {3, 4}}}};
  for (const auto& c : cases) {
    list l;
    // Braced initializers run left to right, so the entries are appended in the order written and
    // the index matches the position.
    tabu_entry* entries[] = {l.append(1, 2), l.append(3, 4), l.append(5, 6)};
    // Head and tail go in by address because removing an end entry must move them: for case 0,
    // head becomes the entry 3, 4.
    tabu_unlink(entries[c.which], &l.head, &l.tail);
    EXPECT_EQ(l.pairs(), c.left) << c.which;
  }
}

TEST(tabu_list, unlinking_the_only_entry_or_nothing) {
  list l;
  tabu_unlink(nullptr, &l.head, &l.tail);  // changes nothing
  EXPECT_EQ(tabu_count(&l.head), 0);
  tabu_entry* only = l.append(7, 8);
  tabu_unlink(nullptr, &l.head, &l.tail);
  EXPECT_EQ(l.head, only);
  // The sole entry is both head and tail, so one unlink must clear both pointers.
  tabu_unlink(only, &l.head, &l.tail);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  EXPECT_EQ(tabu_count(&l.head), 0);
}

TEST(tabu_list, contains_asks_for_the_ordered_pair) {
  list l;
  EXPECT_EQ(tabu_contains(5, 2, &l.head), 0);
  l.append(5, 2);
  EXPECT_EQ(tabu_contains(5, 2, &l.head), 1);
  EXPECT_EQ(tabu_contains(2, 5, &l.head), 0);
}

TEST(tabu_list, a_pair_appended_twice_outlives_its_older_entry) {
  list l;
  l.append(5, 2);
  l.append(5, 2);
  EXPECT_EQ(tabu_count(&l.head), 2);
  // Head holds the older duplicate; removing it must leave the newer one, so the pair is still
  // found.
  tabu_unlink(l.head, &l.head, &l.tail);
  EXPECT_EQ(tabu_count(&l.head), 1);
  EXPECT_EQ(tabu_contains(5, 2, &l.head), 1);
}

}  // namespace
