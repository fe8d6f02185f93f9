#pragma once

#include "platform/audio_inputs.h"

#include <string>

namespace vantorix::platform::linux {

// The sources of a PulseAudio server (PipeWire's Pulse server too) that are not the monitor of
// an output, by their source name (what a recording opens) and description, the server's default
// source marked. Each snapshot is one short connection.
// Thread-safe: snapshots share nothing.
class PulseAudioInputs final : public AudioInputs {
 public:
  // `server` as PulseAudioCapture takes it: empty for the session's own.
  explicit PulseAudioInputs(std::string server = {}) : server_(std::move(server)) {}

  std::optional<std::vector<AudioInputDevice>> snapshot() override;

 private:
  std::string server_;
};

}  // namespace vantorix::platform::linux
