#include "annealing/annealing.h"

#include <cmath>

#include "data/clock.h"
#include "data/console.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "model/random_draws.h"
#include "model/route_vector.h"

namespace {

constexpr const char* progress_log = "fo_SA.out";

// A cycle's start temperature: the single-precision quotient.
float start_temperature(float initial_temperature, int32_t k) {
  return static_cast<float>(static_cast<double>(initial_temperature) / k);
}

float cooled(float t, float cooling_factor) { return t * cooling_factor; }

double seconds_since(int32_t t0, int32_t reading) { return elapsed_ms(t0, reading) * 0.001; }

}  // namespace

int32_t levels_in_cycle(float initial_temperature, float cooling_factor, int32_t k) {
  int32_t levels = 0;
  for (float t = start_temperature(initial_temperature, k); t > final_temperature;
       t = cooled(t, cooling_factor))
    ++levels;
  return levels;
}

void simulated_annealing(float time_limit, float initial_temperature, float cooling_factor,
                         int32_t moves_per_temperature, int32_t m, int32_t* current, float* fo,
                         float** dist, int32_t /*n*/, int32_t penalty_weight, int32_t capacity,
                         const int32_t* demand, float* fomin, int32_t* best, int32_t t0,
                         search_controls* controls) {
  search_controls no_controls;
  search_controls& c = controls != nullptr ? *controls : no_controls;
  if (c.progress != nullptr) c.progress->phase.store(search_phase::annealing);
  int64_t cycles = 0;
  // The clock is not read at entry: the first progress line shows 0.00.
  int32_t last_clock = t0;
  int32_t moves = 0;
  int32_t k = 1;
  reset_file(progress_log);
  append_progress(progress_log, static_cast<float>(seconds_since(t0, last_clock)), *fo, &moves);

  do {
    for (float t = start_temperature(initial_temperature, k); t > final_temperature;
         t = cooled(t, cooling_factor)) {
      for (int32_t move = 0; move < moves_per_temperature; ++move) {
        ++moves;
        const int32_t p1 = random_below(m - 2) + 1;
        int32_t p2 = random_below(m - 2) + 1;
        while (current[p1] == current[p2]) p2 = random_below(m - 2) + 1;

        swap_positions(p1, p2, current);
        const float delta = move_delta(m, dist, capacity, penalty_weight, current, demand, *fo);

        if (delta < 0.0f) {
          *fo = static_cast<float>(static_cast<double>(*fo) + static_cast<double>(delta));
          if (*fo < *fomin) {
            *fomin = *fo;
            console_print("Fomin = %f\n", static_cast<double>(*fomin));
            last_clock = read_clock();
            append_progress(progress_log, static_cast<float>(seconds_since(t0, last_clock)), *fo,
                            &moves);
            copy_interior(m, current, best);
          }
          continue;
        }
        // Metropolis: a worsening (or equal) move passes with probability
        // exp(-delta / T); u is one of j * 0.0001, held in single precision.
        const float u = static_cast<float>(random_between(0.0, 1.0));
        const double x = (-1.0 * static_cast<double>(delta)) / static_cast<double>(t);
        if (std::exp(x) > static_cast<double>(u)) {
          *fo = static_cast<float>(static_cast<double>(*fo) + static_cast<double>(delta));
        } else {
          swap_positions(p1, p2, current);
        }
      }
      c.moves_done += moves_per_temperature;
      if (c.progress != nullptr) {
        c.progress->moves.fetch_add(moves_per_temperature, std::memory_order_relaxed);
        c.progress->fomin.store(*fomin, std::memory_order_relaxed);
      }
    }
    last_clock = read_clock();
    ++k;
    ++cycles;
    ++c.cycles_done;
  } while (seconds_since(t0, last_clock) < time_limit &&
           (c.max_cycles == 0 || cycles < c.max_cycles));

  console_print("Tempo de execucao do Simulated Annealing = %15.7f\n\n",
                seconds_since(t0, read_clock()));
}
