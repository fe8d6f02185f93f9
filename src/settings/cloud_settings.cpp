/*
 * Supplies the backend connection settings from the data folder, falling back to the build's
 * production addresses, and saves them there.
 */
#include "settings/cloud_settings.h"

#include "context/deployment.h"
#include "settings/settings_file.h"

namespace vantorix::settings {

Settings default_cloud_settings() {
  return Settings{std::string(context::kProductionWebUrl), std::string(context::kProductionConvexUrl), false};
}

Settings load_cloud_settings(const std::filesystem::path& data_folder) {
  // The fallback replaces the whole record: without "convexUrl", a stored "webUrl" is dropped too.
  return load_record_file<Settings>(data_folder / kCloudSettingsFileName).value_or(default_cloud_settings());
}

common::Result<void> write_cloud_settings(const std::filesystem::path& data_folder, const Settings& settings) {
  return save_record_file(data_folder / kCloudSettingsFileName, settings);
}

}  // namespace vantorix::settings
