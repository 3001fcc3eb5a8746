// The output files: emptying one, and the progress lines of the two logs
// fo_SA.out and fo_BT.out.  Every name is taken relative to the output
// folder of the run's context (the working directory without one).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/run_context.h"

namespace cvrp {

// Creates the file, or empties it, and closes it at once.  Ends the process
// with "O arquivo <name> nao pode ser aberto" when it cannot be opened (and
// the reason on standard error; see fatal_file).
void reset_file(const char* name, const run_context* ctx);

// Appends one line "%4.2f\t  %4.2f\t  %5d\n" (elapsed seconds, objective
// value, the counter's present value) and closes the file, so the line is
// there as soon as this returns.  Ends the process like reset_file.
void append_progress(const char* name, float seconds, float value, const int32_t* counter,
                     const run_context* ctx);
// The same line for a 64-bit counter ("%5lld": the same text below 2^31).
void append_progress(const char* name, float seconds, float value, const int64_t* counter,
                     const run_context* ctx);

// Opens the named output file with `mode`, or ends the process with the
// message of reset_file.
std::FILE* open_output_or_exit(const char* name, const char* mode, const run_context* ctx);

// Closes an output file opened by open_output_or_exit; ends the process
// (or raises) with the file's name and the system's reason when `written`
// is false (a write of the caller failed), the stream has an error, or the
// close itself fails, as it does when the last buffer cannot go out.
void close_output_or_exit(std::FILE* file, const char* name, bool written, const run_context* ctx);

// The path under which an output file of the run is opened.
std::string output_path(const char* name, const run_context* ctx);

}  // namespace cvrp
