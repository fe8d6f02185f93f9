#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform {

// One audio input of the system: a microphone or another source a recording can hear.
struct AudioInputDevice {
  // What a recording names to record from it (StreamSettings::microphone_device_id); any bytes.
  std::string id;
  std::string name;  // for people; may be empty when the system gives none
  bool is_default = false;

  friend bool operator==(const AudioInputDevice&, const AudioInputDevice&) = default;
};

// The system's audio inputs, without the monitors of its outputs.
// Thread-safe; a snapshot blocks for as long as the sound server takes to answer (bounded).
class AudioInputs {
 public:
  virtual ~AudioInputs() = default;
  // In the system's order; none when the sound server cannot be asked.
  virtual std::optional<std::vector<AudioInputDevice>> snapshot() = 0;
};

}  // namespace vantorix::platform
