#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kKeystrokeSettingsFileName = "keystrokes.json";

// Which keys a recording logs and shows.
enum class KeyCapture { Off, Shortcuts, All };
enum class KeyTheme { Dark, Light };
enum class KeySize { Small, Medium, Large };
enum class KeyPosition { Bottom, BottomLeft, BottomRight, Top };

constexpr auto json_enum(json::Tag<KeyCapture>) {
  return json::variants<KeyCapture>({{KeyCapture::Off, "off"}, {KeyCapture::Shortcuts, "shortcuts"}, {KeyCapture::All, "all"}});
}
constexpr auto json_enum(json::Tag<KeyTheme>) {
  return json::variants<KeyTheme>({{KeyTheme::Dark, "dark"}, {KeyTheme::Light, "light"}});
}
constexpr auto json_enum(json::Tag<KeySize>) {
  return json::variants<KeySize>({{KeySize::Small, "small"}, {KeySize::Medium, "medium"}, {KeySize::Large, "large"}});
}
constexpr auto json_enum(json::Tag<KeyPosition>) {
  return json::variants<KeyPosition>({{KeyPosition::Bottom, "bottom"},
                                      {KeyPosition::BottomLeft, "bottomLeft"},
                                      {KeyPosition::BottomRight, "bottomRight"},
                                      {KeyPosition::Top, "top"}});
}

// The look of the key badges.
struct KeyStyle {
  KeyTheme theme = KeyTheme::Dark;
  KeySize size = KeySize::Medium;
  KeyPosition position = KeyPosition::Bottom;

  friend bool operator==(const KeyStyle&, const KeyStyle&) = default;
};

constexpr auto json_record(json::Tag<KeyStyle>) {
  return json::record<KeyStyle>("KeyStyle", json::defaulted("theme", &KeyStyle::theme),
                                json::defaulted("size", &KeyStyle::size),
                                json::defaulted("position", &KeyStyle::position));
}

// The keystroke overlay (`keystrokes.json`). Every key, also inside `style`, is defaulted to its
// initializer.
struct KeystrokeSettings {
  KeyCapture capture = KeyCapture::Off;
  KeyStyle style;

  friend bool operator==(const KeystrokeSettings&, const KeystrokeSettings&) = default;
};

constexpr auto json_record(json::Tag<KeystrokeSettings>) {
  return json::record<KeystrokeSettings>("KeystrokeSettings", json::defaulted("capture", &KeystrokeSettings::capture),
                                         json::defaulted("style", &KeystrokeSettings::style));
}

// The settings in `file`; the defaults when it is missing or does not read.
KeystrokeSettings load_keystroke_settings_file(const std::filesystem::path& file);
// Replaces `file` with the pretty record, creating its folder; a File error leaves the old file.
common::Result<void> write_keystroke_settings_file(const std::filesystem::path& file, const KeystrokeSettings& settings);

}  // namespace vantorix::settings
