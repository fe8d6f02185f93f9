#pragma once

#include "common/result.h"

#include <optional>
#include <string_view>

namespace vantorix::platform {

// The pages of the system's settings where the user grants what capturing needs.
enum class PrivacyPane { Input, Screen, Camera, Microphone, Accessibility };

// "input", "screen", "camera", "microphone" or "accessibility", exactly; none for any other text.
std::optional<PrivacyPane> parse_privacy_pane(std::string_view name);

// Opens the desktop's settings application at the page nearest to a privacy pane.
// Thread-safe.
class SystemSettings {
 public:
  virtual ~SystemSettings() = default;
  // Succeeds once the settings application has started. Fails with the reason when there is
  // none to start or it cannot be started.
  virtual common::Result<void> open(PrivacyPane pane) = 0;
};

}  // namespace vantorix::platform
