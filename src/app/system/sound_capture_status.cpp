/*
 * Treats a successful snapshot of the audio inputs as availability, even when it lists no device.
 */
#include "app/system/sound_capture_status.h"

namespace vantorix::app {

SoundCaptureStatus sound_capture_status(SystemServices& services) {
  if (services.audio_inputs->snapshot()) return {.available = true, .reason = std::nullopt};
  return {.available = false, .reason = std::string(kNoSoundServer)};
}

}  // namespace vantorix::app
