// The fatal exits.  A failure is never returned: it prints its message and
// ends the process at once with exit status 1, through the normal exit path,
// so that everything already printed and written stays.  Nothing is freed.
#pragma once

#include <cstdio>

// Prints "\n ****** <message> ******\n" and "... Saindo do sistema ...\n",
// then ends the process with exit status 1.
[[noreturn]] void fatal_error(const char* message);

// Prints the formatted message as it stands and ends the process with exit
// status 1.  Used for every other fatal failure.
[[noreturn, gnu::format(printf, 1, 2)]] void fatal_exit(const char* format, ...);

// Where fatal messages go: standard output unless a front end chooses
// otherwise (one that keeps standard output for results sends them to
// standard error).  Process-wide.
void set_fatal_stream(std::FILE* stream);

// What a fatal failure does once its message is printed.  Without one (the
// default, and what every program keeps) the process ends with exit status
// 1.  A fuzz target installs one that throws, to take the next input in the
// same process; a handler that returns is followed by the exit.
// Process-wide.
using fatal_handler = void (*)();
void set_fatal_handler(fatal_handler handler);
