#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace vantorix::app::web_shell {

// The loopback server's own threads, each running an event loop of its own: a connection stays
// on one loop for its whole life, so its reads, writes and answers never wait for another
// thread, and the loops need no locking among themselves. Stopped and joined when destroyed.
// Thread-safe.
class IoThreads {
 public:
  explicit IoThreads(std::size_t count);
  IoThreads(const IoThreads&) = delete;
  IoThreads& operator=(const IoThreads&) = delete;
  ~IoThreads();

  // The loop for the next connection, in turn.
  boost::asio::io_context& next();

 private:
  struct Loop {
    boost::asio::io_context context{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keep_running{context.get_executor()};
  };
  std::vector<std::unique_ptr<Loop>> loops_;
  std::vector<std::jthread> threads_;
  std::atomic<std::size_t> turn_ = 0;
};

}  // namespace vantorix::app::web_shell
