/*
 * Grants one permit in arrival order. A caller takes a free permit at once or queues a `Waiter` on
 * its own stack; `release` marks the first waiter as granted and removes it from the queue, while
 * `is_held_` stays true throughout the handover.
 */
#include "cloud/token_lock.h"

#include <algorithm>

namespace vantorix::cloud {

TokenLock::Held TokenLock::lock() {
  auto held = lock_until(std::chrono::steady_clock::time_point::max());
  return std::move(*held);
}

std::optional<TokenLock::Held> TokenLock::lock_until(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock guard(mutex_);
  if (!is_held_ && queue_.empty()) {
    is_held_ = true;
    return Held(*this);
  }
  Waiter waiter;
  queue_.push_back(&waiter);
  const auto granted = [&] { return waiter.is_granted; };
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    changed_.wait(guard, granted);
  } else if (!changed_.wait_until(guard, deadline, granted)) {
    // The predicate was false under the mutex, so `release` has not removed this waiter and its
    // pointer must go before the stack frame does.
    std::erase(queue_, &waiter);
    return std::nullopt;
  }
  return Held(*this);
}

std::optional<TokenLock::Held> TokenLock::try_lock() {
  std::lock_guard guard(mutex_);
  if (is_held_ || !queue_.empty()) return std::nullopt;
  is_held_ = true;
  return Held(*this);
}

std::size_t TokenLock::waiting_count() {
  std::lock_guard guard(mutex_);
  return queue_.size();
}

void TokenLock::release() {
  {
    std::lock_guard guard(mutex_);
    if (queue_.empty()) {
      is_held_ = false;
      return;
    }
    // The permit passes straight to the first waiter, so nobody arriving later can take it.
    queue_.front()->is_granted = true;
    queue_.pop_front();
  }
  changed_.notify_all();
}

}  // namespace vantorix::cloud
