// One configured run of cvrp-solve: the settings, the seed, the budgets and
// the folder of its output files, performed on an instance in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/run.h"
#include "solve/instance.h"
#include "model/search_controls.h"

struct solve_run_request {
  run_settings settings;
  int32_t run = 6;                  // resultados.dat's first field; the seed unless `seed` is given
  std::optional<uint32_t> seed;
  int64_t max_cycles = 0;           // 0: no such budget
  int64_t max_restarts = 0;
  std::string folder;               // of resultados.dat, fo_SA.out, fo_BT.out, solucao.dat; "": working directory
  bool quiet = false;               // the console silenced
  search_progress* progress = nullptr;  // published for a display; nullptr: none
  std::optional<int32_t> routes;    // routes in the vector; none: K
  std::vector<int32_t> initial;     // the starting route vector; empty: the random placement
  std::string initial_name;         // the .sol file `initial` came from
};

struct solve_run_result {
  run_outcome outcome;
  search_controls work;             // the budgets and the counts of the work done
  int32_t excess = 0;               // the best vector's load above capacity, 0 when feasible
  double length = 0;                // the best vector's route_length, in double
};

// The request built from the command line's options and the instance.
// With --vehicles or --initial it checks the demands (as a run would) and
// reads the starting solution, ending the process with exit status 1 and one
// line on standard error when --vehicles is below K or the file is refused.
solve_run_request request_from(const solve_options& options, const solve_instance& instance);

// Performs the run on this thread, its console and output folder set for
// the run (afterwards the console is put back and the folder is the working
// directory again), and appends its line to the folder's resultados.dat,
// which the caller has emptied.  Failures end the process.
solve_run_result perform_solve_run(const solve_instance& instance, const solve_run_request& request);
