// The console: where a run prints its progress lines and its report.
//
// It is standard output unless the thread that performs a run points it
// elsewhere (a file of its own, or nowhere at all for a quiet run), so that
// runs on several threads never mix their lines.
#pragma once

#include <cstdio>

// The stream of this thread's console, or nullptr when it is silenced.
std::FILE* console();

// Points this thread's console at `stream` (nullptr silences it).
void set_console(std::FILE* stream);

// printf to this thread's console; nothing when it is silenced.
[[gnu::format(printf, 1, 2)]] void console_print(const char* format, ...);
