// The output files: emptying one, and the progress lines of the two logs
// fo_SA.out and fo_BT.out.  Every name is taken relative to this thread's
// output folder (the working directory unless a front end sets one).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Creates the file, or empties it, and closes it at once.  Ends the process
// with "O arquivo <name> nao pode ser aberto" when it cannot be opened.
void reset_file(const char* name);

// Appends one line "%4.2f\t  %4.2f\t  %5d\n" (elapsed seconds, objective
// value, the counter's present value) and closes the file, so the line is
// there as soon as this returns.  Ends the process like reset_file.
void append_progress(const char* name, float seconds, float value, const int32_t* counter);
// The same line for a 64-bit counter ("%5lld": the same text below 2^31).
void append_progress(const char* name, float seconds, float value, const int64_t* counter);

// Opens the named output file with `mode`, or ends the process with the
// message of reset_file.
std::FILE* open_output_or_exit(const char* name, const char* mode);

// The path under which an output file of this thread is opened.
std::string output_path(const char* name);

// Sets this thread's output folder; an empty one is the working directory.
void set_output_folder(const std::string& folder);
