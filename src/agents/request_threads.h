#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace vantorix::agents {

// The endpoint's request threads, one per accepted connection, kept so that none outlives the
// state it uses: finished ones are joined as new ones start, the rest when this goes away, after
// being asked to end what they wait for.
// Thread-safe.
class RequestThreads {
 public:
  // Asked of a running request when the process ends: whatever it waits for on its socket fails.
  using Cancel = std::function<void()>;

  RequestThreads() = default;
  RequestThreads(const RequestThreads&) = delete;
  RequestThreads& operator=(const RequestThreads&) = delete;
  // Cancels and joins every thread still running.
  ~RequestThreads();

  // Runs `work` on a new thread; false when the system could not start one (`work` did not run).
  bool start(std::function<void()> work, Cancel cancel);

  // Cancels every running request; later ones are cancelled as they start.
  void cancel_all();

 private:
  struct Running {
    Cancel cancel;
    std::atomic<bool> is_done = false;
    std::jthread thread;
  };

  std::mutex mutex_;  // guards the two below; never held while a thread is joined for long
  std::list<std::unique_ptr<Running>> running_;
  bool is_cancelled_ = false;
};

}  // namespace vantorix::agents
