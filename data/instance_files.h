// The instance files: distancia.dat, records "%d, %d, %f" (from, to,
// distance), and demanda.dat, records "%d, %d" (node, demand).
//
// Each record sets one entry, in file order, so a later record for the same
// entry replaces an earlier one; entries that no record names keep what they
// held.  A file that cannot be opened ends the process with
// "O Arquivo <name> nao pode ser aberto.\n"; a record that does not match its
// format, or that names a node outside 0 to n, ends it with a message naming
// the file and the line; so does a file that cannot be read.  Nothing
// outside the arrays is ever written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/run_context.h"

namespace cvrp {

// Sets dist[from][to] for every record; `dist` has n + 1 rows and columns.
void read_distances(const char* name, float** dist, int32_t n, const run_context* ctx);

// Sets demand[node] for every record; `demand` has n + 1 entries.
void read_demands(const char* name, int32_t* demand, int32_t n, const run_context* ctx);

// The same two readers on a file already open for reading, which stays open;
// `name` is the file's name in messages.  A context that raises failures
// leaves the caller holding the file to close.
void read_distances_from(std::FILE* file, const char* name, float** dist, int32_t n,
                         const run_context* ctx);
void read_demands_from(std::FILE* file, const char* name, int32_t* demand, int32_t n,
                       const run_context* ctx);

}  // namespace cvrp
