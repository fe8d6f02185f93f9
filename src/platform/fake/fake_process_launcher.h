#pragma once

#include "platform/process_launcher.h"

#include <mutex>
#include <optional>

namespace vantorix::platform::fake {

// Starts nothing: records every command line, and can be made to fail the next start.
// Thread-safe.
class FakeProcessLauncher final : public ProcessLauncher {
 public:
  common::Result<void> start(const std::vector<std::string>& argv) override {
    std::lock_guard lock(mutex_);
    started_.push_back(argv);
    if (auto failure = std::exchange(next_failure_, std::nullopt))
      return common::AppError::message(std::move(*failure));
    return {};
  }

  // Script: the next start fails with this reason.
  void fail_next(std::string reason) {
    std::lock_guard lock(mutex_);
    next_failure_ = std::move(reason);
  }
  // Observe: every command line asked for, failed ones included.
  std::vector<std::vector<std::string>> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> next_failure_;
  std::vector<std::vector<std::string>> started_;
};

}  // namespace vantorix::platform::fake
