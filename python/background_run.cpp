#include "python/background_run.h"

namespace cvrp::python {

background_run::background_run(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
        std::exception_ptr failure;
        try {
          work();
        } catch (...) {
          failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        failure_ = failure;
        done_ = true;
        ended_.notify_all();
      }) {}

background_run::~background_run() {
  if (thread_.joinable()) thread_.join();
}

bool background_run::wait(std::chrono::milliseconds slice) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, slice, [this] { return done_; });
}

void background_run::finish() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace cvrp::python
