// cvrp: one run of the hybrid method on distancia.dat and demanda.dat of the
// working directory, with the built-in settings.  Arguments are ignored.
#include "driver/run.h"

int main() { return run_program(run_settings{}); }
