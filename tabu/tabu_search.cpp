#include "tabu/tabu_search.h"

#include <new>

#include "data/clock.h"
#include "data/console.h"
#include "data/fatal.h"
#include "data/output_files.h"
#include "model/invariants.h"
#include "model/objective.h"
#include "model/route_vector.h"
#include "tabu/fast_scan.h"
#include "tabu/progress_lines.h"
#include "tabu/tabu_index.h"
#include "tabu/tabu_tenure.h"

namespace cvrp {

namespace {

constexpr const char* progress_log = "fo_BT.out";

double seconds_since(int32_t t0, int32_t reading) { return elapsed_ms(t0, reading) * 0.001; }

// Unlinks the oldest entries until only the newest is left.
void cut_to_newest(tabu_ledger* list) {
  while (ledger_count(*list) > 1) ledger_unlink_head(list);
}

void release_all(tabu_ledger* list) {
  while (list->head != nullptr) ledger_unlink_head(list);
}

}  // namespace

void best_swap_move(int32_t* no1, int32_t* no2, float* delta, int32_t m, int32_t* current, float fo,
                    float** dist, int32_t penalty_weight, int32_t capacity, const int32_t* demand,
                    float fomin, tabu_entry* const* head, fast_scan* fast) {
  if (fast != nullptr) {
    fast_best_swap_move(no1, no2, delta, m, current, fo, penalty_weight, demand, fomin, fast);
    return;
  }
  *delta = no_admissible_move;
  for (int32_t i = 1; i <= m - 3; ++i) {
    for (int32_t j = i + 1; j <= m - 2; ++j) {
      if (current[i] == current[j]) continue;  // two depot markers
      swap_positions(i, j, current);
      const float candidate = move_delta(m, dist, capacity, penalty_weight, current, demand, fo);
      swap_positions(i, j, current);
      const bool tabu = tabu_contains(i, j, head) || tabu_contains(j, i, head);
      // Aspiration: fo + delta unrounded, strictly below the best.
      if (tabu &&
          !(static_cast<double>(fo) + static_cast<double>(candidate) < static_cast<double>(fomin)))
        continue;
      if (candidate < *delta) {
        *no1 = i;
        *no2 = j;
        *delta = candidate;
      }
    }
  }
}

void tabu_search(float time_limit, int32_t no_improvement_limit, int32_t initial_tenure, int32_t m,
                 int32_t* current, float* fo, float** dist, int32_t n, int32_t penalty_weight,
                 int32_t capacity, const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                 int32_t stall_limit, int32_t tenure_step, run_context* ctx) {
  run_context own_context;
  run_context& c = ctx != nullptr ? *ctx : own_context;
  if (c.given.progress != nullptr) c.given.progress->phase.store(search_phase::tabu);
  int64_t restarts = 0;
  const int32_t start = read_clock();
  const int32_t restart_span = restart_span_of(n);
  // In double: the list is cut at exactly the 1600th iteration without a best.
  const double cut_mark = no_improvement_limit * 0.8;

  // The fast path's tables are had once, here; should the memory be
  // lacking, the reference evaluation gives the same search.
  fast_scan scan;
  fast_scan* fast = nullptr;
  tabu_ledger list;
  if (!c.set.reference_evaluation &&
      start_fast_scan(m, current, dist, demand, capacity, &scan, c.given.distances)) {
    fast = &scan;
    list.index = &scan.index;
    if (c.set.row_scan) scan.method = scan_method::rows;
  }
  int32_t tenure = initial_tenure;
  // 64 bits: a small instance searched for long can pass 2^31 iterations;
  // the lines print the true count, the same text as 32 bits below that.
  int64_t last_improvement = 0;
  int64_t iter = 0;
  int32_t zero_streak = 0;
  int32_t no1 = 0;
  int32_t no2 = 0;
  float delta = 0.0f;

  if (!c.set.progress_log_continues) {
    reset_file(progress_log, &c);
    append_progress(progress_log, static_cast<float>(seconds_since(t0, start)), *fo, &iter, &c);
  }

  for (;;) {
    // Asked to end before the first iteration: current is still the start,
    // the best solution.  Later the test follows each iteration.
    if (iter == 0 && run_must_end(c, t0)) break;
    ++iter;
    best_swap_move(&no1, &no2, &delta, m, current, *fo, dist, penalty_weight, capacity, demand,
                   *fomin, &list.head, fast);
    while (delta == no_admissible_move) {
      // Cut the list to its newest entry; when that is no help, empty it.
      if (list.head == nullptr) break;
      if (ledger_count(list) > 1)
        cut_to_newest(&list);
      else
        release_all(&list);
      best_swap_move(&no1, &no2, &delta, m, current, *fo, dist, penalty_weight, capacity, demand,
                     *fomin, &list.head, fast);
    }
    if (delta == no_admissible_move) {
      // Not even an empty list admits a move: nothing is left to search.
      copy_interior(m, best, current);
      CVRP_ASSERT(route_vector_holds(m, current, n));
      *fo = *fomin;
      break;
    }
    print_move_lines(delta, no1, no2, c);

    auto* entry = new (std::nothrow) tabu_entry;
    if (entry == nullptr) {
      release_all(&list);
      fatal_exit(&c, "Faltando memoria ...\n");
    }
    entry->no1 = no1;
    entry->no2 = no2;
    ledger_append(entry, &list);
    if (ledger_count(list) > tenure) ledger_unlink_head(&list);
    CVRP_ASSERT(ledger_is_mirrored(list));

    swap_positions(no1, no2, current);
    // The move kept, as the full evaluation of the swapped vector gives it.
    CVRP_ASSERT(route_vector_holds(m, current, n));
    CVRP_ASSERT(
        same_bits(delta, move_delta(m, dist, capacity, penalty_weight, current, demand, *fo)));
    *fo = static_cast<float>(static_cast<double>(*fo) + static_cast<double>(delta));

    tenure = tenure_after_move(delta, tenure, &zero_streak, stall_limit, tenure_step);

    if (*fo < *fomin) {
      c.report.best_seconds = seconds_since(t0, read_clock());
      // A search that continues the log counts the iterations of the whole run.
      const int64_t logged = c.set.progress_log_continues ? c.report.iterations_done + 1 : iter;
      append_progress(progress_log, static_cast<float>(c.report.best_seconds), *fo, &logged, &c);
      *fomin = *fo;
      last_improvement = iter;
      copy_interior(m, current, best);
      CVRP_ASSERT(route_vector_holds(m, best, n));
      tenure = initial_tenure;
      print_best_line(iter, *fomin, c);
    }
    print_fo_line(*fo, iter - last_improvement, c);
    ++c.report.iterations_done;
    if (c.given.progress != nullptr) {
      c.given.progress->iterations.fetch_add(1, std::memory_order_relaxed);
      c.given.progress->fomin.store(*fomin, std::memory_order_relaxed);
    }

    if (static_cast<double>(iter - last_improvement) == cut_mark) cut_to_newest(&list);
    if (run_must_end(c, t0)) {
      // Asked to stop, or past the deadline: end as a restart past the time
      // limit ends.
      copy_interior(m, best, current);
      *fo = *fomin;
      break;
    }
    if (iter - last_improvement < no_improvement_limit) continue;

    // Restart from the best solution with a fresh random tenure.
    last_improvement = iter;
    cut_to_newest(&list);
    const int32_t reading = read_clock();
    tenure = restart_tenure(restart_span, n, c);
    copy_interior(m, best, current);
    CVRP_ASSERT(route_vector_holds(m, current, n));
    *fo = *fomin;
    ++restarts;
    ++c.report.restarts_done;
    if (!(seconds_since(t0, reading) < time_limit)) break;
    if (c.set.max_restarts != 0 && restarts >= c.set.max_restarts) break;
  }

  console_print(c, "Tempo de execucao da busca tabu = %7.2f segundos\n",
                seconds_since(t0, read_clock()));
  release_all(&list);
}

}  // namespace cvrp
