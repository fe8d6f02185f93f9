#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kStackSettingsFileName = "capture-stack.json";

enum class StackCorner { BottomRight, BottomLeft };

constexpr auto json_enum(json::Tag<StackCorner>) {
  return json::variants<StackCorner>({{StackCorner::BottomRight, "bottom-right"}, {StackCorner::BottomLeft, "bottom-left"}});
}

// Where the capture stack sits and when its cards go (`capture-stack.json`). Both keys are
// defaulted to their initializers.
struct StackSettings {
  StackCorner corner = StackCorner::BottomRight;
  // 0: cards stay until dismissed.
  std::uint32_t auto_dismiss_seconds = 0;

  friend bool operator==(const StackSettings&, const StackSettings&) = default;
};

constexpr auto json_record(json::Tag<StackSettings>) {
  return json::record<StackSettings>("StackSettings", json::defaulted("corner", &StackSettings::corner),
                                     json::defaulted("autoDismissSeconds", &StackSettings::auto_dismiss_seconds));
}

// `capture-stack.json` of the data folder; the defaults when it is missing or does not read.
StackSettings load_stack_settings(const std::filesystem::path& data_folder);
// Replaces `capture-stack.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_stack_settings(const std::filesystem::path& data_folder, const StackSettings& settings);

}  // namespace vantorix::settings
