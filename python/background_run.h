// A run of the search on a thread of its own, so that the calling Python
// thread can wait for it in short slices with the GIL released, report its
// new bests and see signals in between.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace cvrp::python {

class background_run {
 public:
  explicit background_run(std::function<void()> work);
  ~background_run();  // joins
  background_run(const background_run&) = delete;
  background_run& operator=(const background_run&) = delete;

  // Waits up to `slice` for the work to end; true once it has.
  bool wait(std::chrono::milliseconds slice);
  // Waits for the end and rethrows what the work threw, if anything.
  void finish();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: starts once the rest is set
};

}  // namespace cvrp::python
