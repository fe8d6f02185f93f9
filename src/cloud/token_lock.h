#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace vantorix::cloud {

// A lock with one permit whose waiters are served strictly in the order they arrived. A holder
// may wait on the network with it; others may try it without waiting, or give up at a deadline
// (leaving the queue, so the waiters behind them move up).
// Thread-safe.
class TokenLock {
 public:
  // Releases the permit when it goes, handing it to the first waiter.
  class [[nodiscard]] Held {
   public:
    explicit Held(TokenLock& lock) : lock_(&lock) {}
    Held(Held&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
    Held& operator=(Held&&) = delete;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
      if (lock_) lock_->release();
    }

   private:
    TokenLock* lock_;  // the lock outlives every permit it handed out
  };

  TokenLock() = default;
  TokenLock(const TokenLock&) = delete;
  TokenLock& operator=(const TokenLock&) = delete;

  // Waits behind every earlier waiter.
  Held lock();
  // None when the deadline passed before the permit came.
  std::optional<Held> lock_until(std::chrono::steady_clock::time_point deadline);
  // The permit when nobody holds it and nobody waits for it; none otherwise.
  std::optional<Held> try_lock();
  // How many wait in the queue now.
  std::size_t waiting_count();

 private:
  struct Waiter {
    bool is_granted = false;
  };
  void release();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool is_held_ = false;
  std::deque<Waiter*> queue_;  // each waiter lives on its waiting thread's stack until it leaves
};

}  // namespace vantorix::cloud
