// The final report of a run: the objective value, the minimum and the used
// number of trucks, the total distance and every truck's route with its
// load, on the console in ASCII and in solucao.dat with Latin-1 accents.
// Both keep their Portuguese texts byte for byte, accents, blanks and
// number formats included: stored reports and the scripts that read them
// compare them as they stand.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// Prints the report of `best` and writes it to solucao.dat (emptied first).
// Ends the process with "O arquivo solucao.dat nao pode ser aberto" when the
// file cannot be opened, before any part of the report is printed.  `ctx`
// gives the console and the folder of the file.  The leading arguments keep this order and
// these types for the callers that rely on them; a front end adds only
// through `ctx`.
void write_final_report(float fomin, const int32_t* demand, int32_t n, int32_t capacity,
                        const int32_t* best, float** dist, int32_t m, run_context* ctx);

// The same report where the caller has summed the distance of `best` as
// total_distance sums it (a front end whose distances are no matrix).
void write_final_report_of(float fomin, float total, const int32_t* demand, int32_t n,
                           int32_t capacity, const int32_t* best, int32_t m, run_context* ctx);

}  // namespace cvrp
