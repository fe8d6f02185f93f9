#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <cstddef>
#include <functional>
#include <thread>

namespace vantorix::app {

// The asynchronous runtime: the main thread's loop, the workers (task commands, HTTP and
// WebSocket sessions, timers) and the pool for blocking work. Created once in run(); the pools
// are shut down when it is destroyed, the blocking pool first.
// Thread-safe: every post may be called from any thread.
class Runtime {
 public:
  struct Sizes {
    std::size_t workers = 4;
    std::size_t blocking = 4;
  };
  explicit Runtime(Sizes sizes);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  // The main thread's loop: whoever runs it is the main thread (the host runs it from run()).
  boost::asio::io_context& main_loop() { return main_loop_; }
  boost::asio::thread_pool& workers() { return workers_; }

  void post_main(std::function<void()> work);
  // Whether the caller is the main thread: the thread that created the runtime, which is the one
  // that runs its main loop.
  bool is_main_thread() const { return std::this_thread::get_id() == main_thread_; }
  // For a host whose own loop drains the main queue (the desktop's GLib loop): called after
  // every post_main, from the posting thread, so that the host wakes and polls main_loop(). Set
  // once, before anything is posted.
  void set_main_wake(std::function<void()> wake) { main_wake_ = std::move(wake); }
  void post_task(std::function<void()> work);
  void post_blocking(std::function<void()> work);

  // Stops the pools: work not yet started is dropped (its responders answer that the command was
  // stopped), running work finishes, and the threads are joined. Used at exit.
  void shutdown();

 private:
  std::thread::id main_thread_ = std::this_thread::get_id();
  boost::asio::io_context main_loop_;
  std::function<void()> main_wake_;
  boost::asio::thread_pool workers_;
  boost::asio::thread_pool blocking_;
};

}  // namespace vantorix::app
