#pragma once

#include "app/system/system_services.h"
#include "common/json/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::app {

inline constexpr std::string_view kNoSoundServer = "No sound server answers (PulseAudio or PipeWire)";

// The reply of `sound_capture_status`: whether the microphone and the system's sound can be
// recorded at all, and the one-line reason when they cannot.
struct SoundCaptureStatus {
  bool available = false;
  std::optional<std::string> reason;
};

constexpr auto json_record(common::json::Tag<SoundCaptureStatus>) {
  namespace json = common::json;
  return json::record<SoundCaptureStatus>("SoundCaptureStatus",
                                          json::required("available", &SoundCaptureStatus::available),
                                          json::optional("reason", &SoundCaptureStatus::reason));
}

// Asks the sound server once; unavailable with "No sound server answers (PulseAudio or PipeWire)"
// when it cannot be asked. Never fails. Blocks as long as the audio inputs' snapshot (bounded).
SoundCaptureStatus sound_capture_status(SystemServices& services);

}  // namespace vantorix::app
