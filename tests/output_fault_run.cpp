// The built-in run with a time budget of 0 seconds, in which the output
// files become unopenable at a chosen moment of the run:
//
//   output_fault_run METHOD [TEXT COUNT]
//
// Once the console has printed TEXT for the COUNT-th time, the process may
// open no more files (its limit of open files is lowered to the files it
// holds), so the next output file that the run opens fails as it would on a
// full table of files, and every file written before stays as it is.  The
// budget of 0 makes the run the same every time, so the moment is too.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/output_files.h"
#include "driver/run.h"

using namespace cvrp;

namespace {

std::string trigger;
int count_left = 0;
std::string seen;  // the console's text so far
rlimit saved{};

// Back to the old limit when the process ends, so that what runs at exit
// (a leak checker of the sanitizer build) can still open its files.
void restore_limit() { setrlimit(RLIMIT_NOFILE, &saved); }

void forbid_new_files() {
  getrlimit(RLIMIT_NOFILE, &saved);
  std::atexit(restore_limit);
  const int lowest_free = dup(0);  // every descriptor below it is taken
  close(lowest_free);
  rlimit limit = saved;
  limit.rlim_cur = static_cast<rlim_t>(lowest_free);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The console: passes everything on to standard output and watches for the
// trigger text.
ssize_t console_write(void*, const char* text, size_t size) {
  std::fwrite(text, 1, size, stdout);
  if (count_left > 0) {
    const size_t from = seen.size() >= trigger.size() ? seen.size() - trigger.size() + 1 : 0;
    seen.append(text, size);
    for (size_t at = seen.find(trigger, from); at != std::string::npos && count_left > 0;
         at = seen.find(trigger, at + 1))
      if (--count_left == 0) forbid_new_files();
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

int main(int argc, char** argv) {
  run_settings settings;
  settings.time_budget = 0.0f;
  if (argc > 1) settings.method = std::atoi(argv[1]);
  if (argc > 3) {
    trigger = argv[2];
    count_left = std::atoi(argv[3]);
  }
  std::FILE* console_stream = fopencookie(nullptr, "w", {nullptr, console_write, nullptr, nullptr});
  setvbuf(console_stream, nullptr, _IONBF, 0);
  // The whole program, as run_program performs it, with this console.
  const run_context process;
  reset_file(results_file, &process);
  for (int32_t run = settings.first_run; run <= settings.last_run; ++run) {
    run_context ctx;
    ctx.given.console = console_stream;
    perform_run(settings, run, {}, ctx);
  }
  return 0;
}
