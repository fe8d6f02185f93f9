#pragma once

#include "app/web_shell/event_hub.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::test_support {

// Keeps the frames that reach one window's event connection.
// Thread-safe.
class RecordedFrames final : public app::web_shell::EventChannel {
 public:
  void send(std::shared_ptr<const std::string> frame) override {
    std::lock_guard lock(mutex_);
    frames_.push_back(*frame);
  }
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> frames_;
};

}  // namespace vantorix::test_support
