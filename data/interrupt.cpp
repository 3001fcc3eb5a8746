#include "data/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace cvrp {

namespace {

// The process-wide state (see interrupt.h): lock-free atomics, which a
// signal handler may write.
std::atomic<bool> interrupted{false};
std::atomic<int> first_signal{0};
// When the first signal was taken, in nanoseconds of the monotonic clock; 0
// until its handler has recorded it.
std::atomic<int64_t> first_signal_ns{0};

int64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + 1;
}

// Set while the program only reads and prepares (no output touched yet):
// the first signal then ends it at once, with this line on standard error.
std::atomic<const char*> setup_program{nullptr};

void say(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  for (size_t done = 0; done < length;) {
    const ssize_t n = write(STDERR_FILENO, text + done, length - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

const char* fixed_name(int signal_number) {
  switch (signal_number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

// GNU timeout, process managers and job schedulers signal the process and
// then its process group: the same signal twice within microseconds is one
// request.  A repeat after the window, or another signal once the first is
// recorded, ends the process at once.
void on_signal(int signal_number) {
  if (const char* program = setup_program.load(); program != nullptr) {
    say(program);
    say(": interrupted by ");
    say(fixed_name(signal_number));
    say(" before any run: nothing is written\n");
    _exit(128 + signal_number);
  }
  const int64_t now = monotonic_ns();
  int expected = 0;
  if (first_signal.compare_exchange_strong(expected, signal_number)) {
    first_signal_ns.store(now);
    interrupted.store(true);
    return;
  }
  const int64_t first = first_signal_ns.load();
  if (first == 0) return;  // the first one's handler is still recording it
  if (expected == signal_number && now - first < repeat_window_ms * 1000000) return;
  _exit(128 + signal_number);
}

}  // namespace

void open_missing_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}

void install_interrupt_handlers() {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void interrupts_end_setup(const char* program) { setup_program.store(program); }

const std::atomic<bool>* interrupt_flag() { return &interrupted; }

int interrupt_signal() { return first_signal.load(); }

const char* signal_name(int signal_number, char (&buffer)[24]) {
  switch (signal_number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: std::snprintf(buffer, sizeof buffer, "signal %d", signal_number); return buffer;
  }
}

}  // namespace cvrp
