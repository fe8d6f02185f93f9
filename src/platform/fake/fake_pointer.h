#pragma once

#include "platform/pointer.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

namespace vantorix::platform::fake {

// A pointer that is wherever the test puts it, counting how often it was asked where it is.
// Thread-safe: the cursor log's thread reads it while the test moves it.
class FakePointer final : public Pointer {
 public:
  void move_to(std::optional<Point> position) {
    std::lock_guard lock(mutex_);
    position_ = position;
  }
  void hold(PointerButtons buttons) {
    std::lock_guard lock(mutex_);
    buttons_ = buttons;
  }

  std::size_t reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  // True once the position was read at least `count` times; false when `timeout` passed first.
  bool wait_for_reads(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return read_.wait_for(lock, timeout, [&] { return reads_ >= count; });
  }

  std::optional<Point> position() override {
    std::optional<Point> answer;
    {
      std::lock_guard lock(mutex_);
      ++reads_;
      answer = position_;
    }
    read_.notify_all();
    return answer;
  }
  PointerButtons buttons() override {
    std::lock_guard lock(mutex_);
    return buttons_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable read_;
  std::optional<Point> position_;
  PointerButtons buttons_;
  std::size_t reads_ = 0;
};

}  // namespace vantorix::platform::fake
