// The built-in run with a time budget of 0 seconds and the method given as
// the only argument: every method then stops at its first checkpoint, so the
// run does not depend on the machine's speed.  It starts as cvrp starts:
// standard descriptors made valid, interrupts and SIGPIPE handled.
#include <cstdlib>

#include "data/interrupt.h"
#include "driver/run.h"

using namespace cvrp;

int main(int argc, char** argv) {
  open_missing_standard_descriptors();
  install_interrupt_handlers();
  run_settings settings;
  settings.time_budget = 0.0f;
  if (argc > 1) settings.method = std::atoi(argv[1]);
  return run_program(settings);
}
