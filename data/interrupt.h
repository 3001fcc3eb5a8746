// Interrupts and the process's standard descriptors, for both programs.
//
// The flag that the signal handler sets is the one process-wide state of
// the system: a signal handler has nowhere else to put it.  Nothing reads
// it directly but the mains; a run sees it through the `interrupt` pointer
// of its context (data/run_context.h), as it sees every other request to
// end early.
#pragma once

#include <atomic>
#include <cstdint>

namespace cvrp {

// Makes descriptors 0, 1 and 2 valid, opening /dev/null on each one that is
// closed, so that no file the program opens later takes a standard
// descriptor's place (and standard output's lines never go into a report).
void open_missing_standard_descriptors();

// A repeat of the first signal within this many milliseconds of it is the
// same request.
constexpr int64_t repeat_window_ms = 1000;

// Installs the handlers of SIGINT, SIGTERM and SIGHUP: the first one sets
// the interrupt flag (the searches then end at their next move or
// iteration, as if their budget were spent).  The same signal again within
// repeat_window_ms is ignored (GNU timeout sends it to the process and then
// to its group); later, or a different signal, ends the process at once
// with status 128 + its number.  SIGPIPE is ignored, so that a closed
// console pipe is an EPIPE on the write, which ends the run the same way,
// not a silent death before the files are written; SIGXFSZ is ignored, so
// that a write past a file-size limit is an EFBIG write error, named with
// its file like any other.
void install_interrupt_handlers();

// While a program only reads its input and prepares (nullptr: no longer),
// a signal ends it at once, saying "<program>: interrupted by SIGINT before
// any run: nothing is written": reading and setting up a large instance
// takes seconds, and holds nothing to keep.  `program` must outlive it.
void interrupts_end_setup(const char* program);

// The flag that the handlers set; never null.
const std::atomic<bool>* interrupt_flag();

// The number of the first signal received, 0 while none came.
int interrupt_signal();

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N".
const char* signal_name(int signal_number, char (&buffer)[24]);

}  // namespace cvrp
