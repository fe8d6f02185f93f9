/*
 * Maps a pane's name to a settings page and opens it, with either failure returned as a message.
 */
#include "app/system/privacy_settings.h"

#include <string>

namespace vantorix::app {

common::Result<void> open_privacy_settings_pane(SystemServices& services, std::string_view pane) {
  const auto parsed = platform::parse_privacy_pane(pane);
  if (!parsed) return common::AppError::message(std::string(kUnknownSettingsPage));
  if (auto opened = services.settings->open(*parsed); !opened) {
    // The prefix is a view, so it becomes a string before the reason is appended.
    return common::AppError::message(std::string(kSettingsFailed) + opened.error().display());
  }
  return {};
}

}  // namespace vantorix::app
