// cvrp: one run of the hybrid method on distancia.dat and demanda.dat of the
// working directory, with the built-in settings.  Arguments are ignored.
#include "data/interrupt.h"
#include "driver/run.h"

using namespace cvrp;

int main() {
  open_missing_standard_descriptors();
  install_interrupt_handlers();
  return run_program(run_settings{});
}
