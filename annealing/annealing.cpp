#include "annealing/annealing.h"

#include <new>

#include "annealing/move_judgement.h"
#include "data/clock.h"
#include "data/console.h"
#include "data/output_files.h"
#include "model/fast_evaluation.h"
#include "model/invariants.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

namespace cvrp {

namespace {

constexpr const char* progress_log = "fo_SA.out";

// A cycle's start temperature: the single-precision quotient.
float start_temperature(float initial_temperature, int64_t k) {
  return static_cast<float>(static_cast<double>(initial_temperature) / k);
}

float cooled(float t, float cooling_factor) { return t * cooling_factor; }

double seconds_since(int32_t t0, int32_t reading) { return elapsed_ms(t0, reading) * 0.001; }

// The fast evaluation's tables, had once per call (the distances from the
// run's shared copy when it has one); false (and the reference evaluation,
// which gives the same run) when the memory is lacking.
bool start_fast(int32_t m, const int32_t* current, float* const* dist, const int32_t* demand,
                int32_t capacity, const distance_copy* shared, distance_copy* own,
                const distance_copy** distances, vector_evaluation* evaluation) {
  try {
    *distances = shared;
    if (shared == nullptr || shared->nodes != nodes_of(m, current)) {
      copy_distances(dist, nodes_of(m, current), own);
      *distances = own;
    }
    start_evaluation(m, current, **distances, demand, capacity, evaluation);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int32_t levels_in_cycle(float initial_temperature, float cooling_factor, int64_t k) {
  int32_t levels = 0;
  for (float t = start_temperature(initial_temperature, k); t > final_temperature;
       t = cooled(t, cooling_factor))
    ++levels;
  return levels;
}

void simulated_annealing(float time_limit, float initial_temperature, float cooling_factor,
                         int32_t moves_per_temperature, int32_t m, int32_t* current, float* fo,
                         float** dist, int32_t n, int32_t penalty_weight, int32_t capacity,
                         const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                         run_context* ctx) {
  static_cast<void>(n);  // read only by the Debug build's checks
  run_context own_context;
  run_context& c = ctx != nullptr ? *ctx : own_context;
  if (c.given.progress != nullptr) c.given.progress->phase.store(search_phase::annealing);
  // The clock is not read at entry: the first progress line shows 0.00.
  int32_t last_clock = t0;
  // 64 bits: a fast run of the annealing alone can pass 2^31 moves.
  int64_t moves = 0;
  // 64 bits too: from cycle 100001 on a cycle is only a clock reading, and
  // the annealing alone can pass 2^31 of them within its budget.
  int64_t k = 1;
  distance_copy own_distances;
  const distance_copy* distances = nullptr;
  vector_evaluation evaluation;
  const bool fast = !c.set.reference_evaluation &&
                    start_fast(m, current, dist, demand, capacity, c.given.distances,
                               &own_distances, &distances, &evaluation);
  const move_context context{m,         current,     dist, penalty_weight, capacity, demand,
                             distances, &evaluation, &c};
  reset_file(progress_log, &c);
  append_progress(progress_log, static_cast<float>(seconds_since(t0, last_clock)), *fo, &moves, &c);

  // Set when the run must end before its budget (a stop, an interrupt, the
  // deadline), tested every 1024 moves: a relaxed load, and a clock reading
  // only for a run with a deadline.
  bool ended = false;
  do {
    for (float t = start_temperature(initial_temperature, k); t > final_temperature;
         t = cooled(t, cooling_factor)) {
      int32_t move = 0;
      for (; move < moves_per_temperature; ++move) {
        if ((moves & 1023) == 0 && run_must_end(c, t0)) {
          ended = true;
          break;
        }
        ++moves;
        const int32_t p1 = random_below(m - 2, c) + 1;
        int32_t p2 = random_below(m - 2, c) + 1;
        while (current[p1] == current[p2]) p2 = random_below(m - 2, c) + 1;

        const judged_move judged =
            fast ? judge_fast(context, p1, p2, t, *fo) : judge_in_full(context, p1, p2, t, *fo);
        if (!judged.accepted) continue;
        // The move kept, as the full evaluation of the swapped vector gives
        // it, and the fast path's tables brought up to it.
        CVRP_ASSERT(route_vector_holds(m, current, n));
        CVRP_ASSERT(same_bits(judged.delta,
                              move_delta(m, dist, capacity, penalty_weight, current, demand, *fo)));
        CVRP_ASSERT(!fast || evaluation_matches(evaluation, current, *distances, demand));
        *fo = static_cast<float>(static_cast<double>(*fo) + static_cast<double>(judged.delta));
        // Only an improving move can make a new best.
        if (judged.delta < 0.0f && *fo < *fomin) {
          *fomin = *fo;
          console_print(c, "Fomin = %f\n", static_cast<double>(*fomin));
          last_clock = read_clock();
          c.report.best_seconds = seconds_since(t0, last_clock);
          append_progress(progress_log, static_cast<float>(c.report.best_seconds), *fo, &moves, &c);
          copy_interior(m, current, best);
          CVRP_ASSERT(route_vector_holds(m, best, n));
        }
      }
      c.report.moves_done += move;
      if (c.given.progress != nullptr) {
        c.given.progress->moves.fetch_add(move, std::memory_order_relaxed);
        c.given.progress->fomin.store(*fomin, std::memory_order_relaxed);
      }
      if (ended) break;
    }
    last_clock = read_clock();
    ++k;  // k - 1 cycles are done
    ++c.report.cycles_done;
  } while (seconds_since(t0, last_clock) < time_limit &&
           (c.set.max_cycles == 0 || k - 1 < c.set.max_cycles) && !ended);

  console_print(c, "Tempo de execucao do Simulated Annealing = %15.7f\n\n",
                seconds_since(t0, read_clock()));
}

}  // namespace cvrp
