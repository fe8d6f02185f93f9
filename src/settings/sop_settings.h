#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kSopSettingsFileName = "sop-capture.json";

// What a guide step's screenshot shows.
enum class SopScreenshot { Screen, Window };

constexpr auto json_enum(json::Tag<SopScreenshot>) {
  return json::variants<SopScreenshot>({{SopScreenshot::Screen, "screen"}, {SopScreenshot::Window, "window"}});
}

// SOP capture (`sop-capture.json`). Every key is defaulted to its initializer.
struct SopSettings {
  bool capture_typing = true;
  bool show_typed_text = false;
  SopScreenshot screenshot = SopScreenshot::Screen;
  bool suggest_blur = true;

  friend bool operator==(const SopSettings&, const SopSettings&) = default;
};

constexpr auto json_record(json::Tag<SopSettings>) {
  return json::record<SopSettings>("SopSettings", json::defaulted("captureTyping", &SopSettings::capture_typing),
                                   json::defaulted("showTypedText", &SopSettings::show_typed_text),
                                   json::defaulted("screenshot", &SopSettings::screenshot),
                                   json::defaulted("suggestBlur", &SopSettings::suggest_blur));
}

// `sop-capture.json` of the data folder; the defaults when it is missing or does not read.
SopSettings load_sop_settings(const std::filesystem::path& data_folder);
// Replaces `sop-capture.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_sop_settings(const std::filesystem::path& data_folder, const SopSettings& settings);

}  // namespace vantorix::settings
