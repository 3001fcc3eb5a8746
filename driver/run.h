// The run driver: the results file, the runs, and the method of each run.
#pragma once

#include <cstdint>

#include "driver/settings.h"

// The results file, one line per completed run.
constexpr const char* results_file = "resultados.dat";

// The whole program: empties resultados.dat, performs the runs first_run to
// last_run and returns the exit status, 0.  Every failure ends the process
// with exit status 1 where it happens.
int run_program(const run_settings& settings);

// One run: reads distancia.dat and demanda.dat, places the customers at
// random, runs the method, reports, and appends the results line.
void perform_run(const run_settings& settings, int32_t run);

// Ends the process, before any placement, for demands that leave nothing to
// place (a total of 0 or less) or that could overflow the 32-bit sums.
void check_demands(const int32_t* demand, int32_t n, int32_t penalty_weight);

// Runs the method that `method` names on the run's vectors (the dispatch).
void run_method(const run_settings& s, int32_t m, int32_t* current, float* fo, float** dist,
                const int32_t* demand, float* fomin, int32_t* best, int32_t t0);
