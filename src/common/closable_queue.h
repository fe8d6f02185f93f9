#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace vantorix::common {

// A queue between threads: producers push, one consumer takes, and closing it tells
// the consumer that nothing more will come once it is empty.
// Thread-safe.
template <class T>
class ClosableQueue {
 public:
  // 0: unbounded.
  explicit ClosableQueue(std::size_t capacity = 0) : capacity_(capacity) {}

  // False when the queue is full or closed; the item is dropped then.
  bool push(T item) {
    {
      std::lock_guard lock(mutex_);
      if (is_closed_ || (capacity_ > 0 && items_.size() >= capacity_)) return false;
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
    return true;
  }

  // Waits for room in a bounded queue; false once it is closed (the item is dropped then).
  bool push_waiting(T item) {
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] { return is_closed_ || capacity_ == 0 || items_.size() < capacity_; });
      if (is_closed_) return false;
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
    return true;
  }

  void close() {
    {
      std::lock_guard lock(mutex_);
      is_closed_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
  }

  // Whether the consumer has taken everything there will ever be.
  bool is_closed_and_empty() {
    std::lock_guard lock(mutex_);
    return is_closed_ && items_.empty();
  }

  // Waits for an item; none once the queue is closed and empty.
  std::optional<T> pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !items_.empty() || is_closed_; });
    return take(lock);
  }

  // As pop(), giving up at the deadline.
  std::optional<T> pop_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    ready_.wait_until(lock, deadline, [&] { return !items_.empty() || is_closed_; });
    return take(lock);
  }

 private:
  std::optional<T> take(std::unique_lock<std::mutex>&) {
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    room_.notify_one();
    return item;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<T> items_;
  std::size_t capacity_;
  bool is_closed_ = false;
};

}  // namespace vantorix::common
