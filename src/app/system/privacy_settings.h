#pragma once

#include "app/system/system_services.h"
#include "common/result.h"

#include <string_view>

namespace vantorix::app {

inline constexpr std::string_view kUnknownSettingsPage = "Unknown settings page";
inline constexpr std::string_view kSettingsFailed = "Could not open Settings: ";

// Opens the settings at the page nearest to the pane ("input", "screen", "camera", "microphone",
// "accessibility", exactly as written) and does not wait for it. Fails with "Unknown settings
// page" before anything starts, or "Could not open Settings: {}" with the reason. Also
// used by the guide capture's permission requests.
common::Result<void> open_privacy_settings_pane(SystemServices& services, std::string_view pane);

}  // namespace vantorix::app
