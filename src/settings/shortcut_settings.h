#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kShortcutSettingsFileName = "shortcuts.json";

// The global shortcuts (`shortcuts.json`). Each action holds an accelerator text exactly as the
// user gave it, or none for an action without a shortcut. The member initializers are the
// built-in set: an absent key takes its own, an explicit null means no shortcut.
struct ShortcutSettings {
  bool enabled = true;
  std::optional<std::string> toggle_recorder = "Cmd+Shift+Digit2";
  std::optional<std::string> capture_area = "Alt+Cmd+Shift+Digit3";
  std::optional<std::string> capture_screen = "Alt+Cmd+Shift+Digit4";
  std::optional<std::string> record = "Alt+Cmd+Shift+Digit5";
  std::optional<std::string> scroll_capture = "Alt+Cmd+Shift+Digit6";
  std::optional<std::string> capture_text = "Alt+Cmd+Shift+Digit7";
  std::optional<std::string> capture_sop = "Alt+Cmd+Shift+Digit8";
  std::optional<std::string> capture_previous_area = "Alt+Cmd+Shift+Digit9";
  std::optional<std::string> capture_window = "Alt+Cmd+Shift+Digit0";
  std::optional<std::string> self_timer;
  // A capture shortcut captures at once instead of first showing the recorder bar.
  bool capture_immediately = false;

  friend bool operator==(const ShortcutSettings&, const ShortcutSettings&) = default;
};

constexpr auto json_record(json::Tag<ShortcutSettings>) {
  using S = ShortcutSettings;
  return json::record<S>("ShortcutSettings", json::defaulted("enabled", &S::enabled),
                         json::defaulted("toggleRecorder", &S::toggle_recorder),
                         json::defaulted("captureArea", &S::capture_area),
                         json::defaulted("captureScreen", &S::capture_screen), json::defaulted("record", &S::record),
                         json::defaulted("scrollCapture", &S::scroll_capture),
                         json::defaulted("captureText", &S::capture_text), json::defaulted("captureSop", &S::capture_sop),
                         json::defaulted("capturePreviousArea", &S::capture_previous_area),
                         json::defaulted("captureWindow", &S::capture_window),
                         json::defaulted("selfTimer", &S::self_timer),
                         json::defaulted("captureImmediately", &S::capture_immediately));
}

// The built-in set, also used when `shortcuts.json` cannot be used.
inline ShortcutSettings default_shortcut_settings() { return ShortcutSettings{}; }

// `shortcuts.json` of the data folder; the built-in set when it is missing or does not read.
ShortcutSettings load_shortcut_settings(const std::filesystem::path& data_folder);
// Replaces `shortcuts.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_shortcut_settings(const std::filesystem::path& data_folder, const ShortcutSettings& settings);

}  // namespace vantorix::settings
