#include "data/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace cvrp {

namespace {

// The process-wide state (see interrupt.h): lock-free atomics, which a
// signal handler may write.
std::atomic<bool> interrupted{false};
std::atomic<int> first_signal{0};

void on_signal(int signal_number) {
  int expected = 0;
  if (!first_signal.compare_exchange_strong(expected, signal_number)) _exit(128 + signal_number);
  interrupted.store(true);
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
}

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
