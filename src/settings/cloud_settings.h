#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kCloudSettingsFileName = "settings.json";

// The backend connection (`settings.json`). Both addresses are checked by their owner before a
// save; the record itself takes any text.
struct Settings {
  std::string web_url;
  std::string convex_url;
  bool organizations = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

constexpr auto json_record(json::Tag<Settings>) {
  return json::record<Settings>("Settings", json::required("webUrl", &Settings::web_url),
                                json::required("convexUrl", &Settings::convex_url),
                                json::defaulted("organizations", &Settings::organizations));
}

// The build's production addresses (context/deployment.h) with organizations off.
Settings default_cloud_settings();

// `settings.json` of the data folder; the defaults when it is missing or does not read.
Settings load_cloud_settings(const std::filesystem::path& data_folder);
// Replaces `settings.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_cloud_settings(const std::filesystem::path& data_folder, const Settings& settings);

}  // namespace vantorix::settings
