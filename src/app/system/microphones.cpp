/*
 * Turns one snapshot of the audio inputs into the microphone list, moving the strings out of that
 * snapshot.
 */
#include "app/system/microphones.h"

namespace vantorix::app {

std::vector<Microphone> list_microphones(SystemServices& services) {
  std::vector<Microphone> microphones;
  auto devices = services.audio_inputs->snapshot();
  if (!devices) return microphones;
  bool has_default = false;
  for (auto& device : *devices) {
    if (device.id.empty() || device.name.empty()) continue;
    // Decided after the skip above, so a marked device without a name leaves the default to a
    // later marked one.
    const bool is_default = device.is_default && !has_default;
    has_default = has_default || is_default;
    microphones.push_back({std::move(device.id), std::move(device.name), is_default});
  }
  return microphones;
}

}  // namespace vantorix::app
