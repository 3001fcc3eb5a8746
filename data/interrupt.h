// Interrupts and the process's standard descriptors, for both programs.
//
// The flag that the signal handler sets is the one process-wide state of
// the system: a signal handler has nowhere else to put it.  Nothing reads
// it directly but the mains; a run sees it through the `interrupt` pointer
// of its context (data/run_context.h), as it sees every other request to
// end early.
#pragma once

#include <atomic>

namespace cvrp {

// Makes descriptors 0, 1 and 2 valid, opening /dev/null on each one that is
// closed, so that no file the program opens later takes a standard
// descriptor's place (and standard output's lines never go into a report).
void open_missing_standard_descriptors();

// Installs the handlers of SIGINT, SIGTERM and SIGHUP: the first one sets
// the interrupt flag (the searches then end at their next move or
// iteration, as if their budget were spent); a second one ends the process
// at once with status 128 + its number.  SIGPIPE is ignored, so that a
// closed console pipe is an EPIPE on the write, which ends the run the same
// way (data/run_end.h), not a silent death before the files are written.
void install_interrupt_handlers();

// The flag that the handlers set; never null.
const std::atomic<bool>* interrupt_flag();

// The number of the first signal received, 0 while none came.
int interrupt_signal();

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N".
const char* signal_name(int signal_number, char (&buffer)[24]);

}  // namespace cvrp
