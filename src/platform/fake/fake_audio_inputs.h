#pragma once

#include "platform/audio_inputs.h"

#include <mutex>

namespace vantorix::platform::fake {

// Audio inputs as the test sets them; none at first (no sound server). Counts the snapshots.
// Thread-safe.
class FakeAudioInputs final : public AudioInputs {
 public:
  std::optional<std::vector<AudioInputDevice>> snapshot() override {
    std::lock_guard lock(mutex_);
    ++snapshots_;
    return devices_;
  }

  // Script: what the next snapshots give; none: the sound server cannot be asked.
  void set_devices(std::optional<std::vector<AudioInputDevice>> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
  }
  int snapshots() const {
    std::lock_guard lock(mutex_);
    return snapshots_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::vector<AudioInputDevice>> devices_;
  int snapshots_ = 0;
};

}  // namespace vantorix::platform::fake
