// cvrp-solve after its command line is read: loads the instance, performs
// the run or the runs and writes what the options ask for.
#pragma once

#include "solve/options.h"

// Returns the exit status: 0, or 1 when a picture of --svg could not be
// made (said on standard error, after every other file is written).  Every
// other failure is thrown as a run_failure; the instance and a starting
// solution are read before any output file is touched, so a bad one leaves
// nothing written.
int solve_program(const solve_options& options);
