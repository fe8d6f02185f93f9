#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <array>
#include <cstdint>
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

// The ten actions a global shortcut can start, in the order every list of them follows
// (validation, registration, key-code lists).
enum class ShortcutAction : std::uint8_t {
  ToggleRecorder,
  CaptureArea,
  CapturePreviousArea,
  CaptureScreen,
  CaptureWindow,
  Record,
  ScrollCapture,
  SelfTimer,
  CaptureText,
  CaptureSop,
};

struct ShortcutActionInfo {
  ShortcutAction action;
  std::string_view name;   // in the "global-shortcut" event and the reply's error map
  std::string_view label;  // in messages
  std::optional<std::string> ShortcutSettings::* field;
};

inline constexpr std::array<ShortcutActionInfo, 10> kShortcutActions = {{
    {ShortcutAction::ToggleRecorder, "toggle-recorder", "Open Vantorix", &ShortcutSettings::toggle_recorder},
    {ShortcutAction::CaptureArea, "capture-area", "Capture area", &ShortcutSettings::capture_area},
    {ShortcutAction::CapturePreviousArea, "capture-previous-area", "Capture previous area",
     &ShortcutSettings::capture_previous_area},
    {ShortcutAction::CaptureScreen, "capture-screen", "Capture screen", &ShortcutSettings::capture_screen},
    {ShortcutAction::CaptureWindow, "capture-window", "Capture window", &ShortcutSettings::capture_window},
    {ShortcutAction::Record, "record", "Record screen", &ShortcutSettings::record},
    {ShortcutAction::ScrollCapture, "scroll-capture", "Scrolling capture", &ShortcutSettings::scroll_capture},
    {ShortcutAction::SelfTimer, "self-timer", "Self-timer", &ShortcutSettings::self_timer},
    {ShortcutAction::CaptureText, "capture-text", "Capture text", &ShortcutSettings::capture_text},
    {ShortcutAction::CaptureSop, "capture-sop", "Rizerer IZE", &ShortcutSettings::capture_sop},
}};

constexpr const ShortcutActionInfo& shortcut_action_info(ShortcutAction action) {
  return kShortcutActions[static_cast<std::size_t>(action)];
}

// The action of an event name ("capture-area"); none for any other text.
std::optional<ShortcutAction> shortcut_action_named(std::string_view name);

// The built-in set, also used when `shortcuts.json` cannot be used.
inline ShortcutSettings default_shortcut_settings() { return ShortcutSettings{}; }

// The action's text trimmed of Unicode white space; none when it is absent or only white space.
std::optional<std::string> accelerator_for_action(const ShortcutSettings& settings, ShortcutAction action);

// `shortcuts.json` of the data folder; none when it is missing, unreadable or does not read as
// the record. Never writes.
std::optional<ShortcutSettings> read_shortcut_settings(const std::filesystem::path& data_folder);
// The same, with the built-in set in place of a file that cannot be used.
ShortcutSettings load_shortcut_settings(const std::filesystem::path& data_folder);
// Replaces `shortcuts.json` (its folder created when missing) with the pretty record through a
// temporary file and a rename, so a crash mid-write leaves the old settings or the new, never a
// truncated file that would reset every shortcut. A File error leaves the old file.
common::Result<void> write_shortcut_settings(const std::filesystem::path& data_folder, const ShortcutSettings& settings);

}  // namespace vantorix::settings
