#pragma once

#include "platform/system_settings.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// Opens nothing: records every pane asked for, and can be made to fail the next one.
// Thread-safe.
class FakeSystemSettings final : public SystemSettings {
 public:
  common::Result<void> open(PrivacyPane pane) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(pane);
    if (auto failure = std::exchange(next_failure_, std::nullopt))
      return common::AppError::message(std::move(*failure));
    return {};
  }

  void fail_next(std::string reason) {
    std::lock_guard lock(mutex_);
    next_failure_ = std::move(reason);
  }
  std::vector<PrivacyPane> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> next_failure_;
  std::vector<PrivacyPane> opened_;
};

}  // namespace vantorix::platform::fake
