/*
 * Loads and saves the recent captures under one file name in the data folder; a failed load gives
 * a default value, while a save returns its result.
 */
#include "settings/capture.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

RecentCaptures load_recent_captures(const std::filesystem::path& data_folder) {
  return load_record_file<RecentCaptures>(data_folder / kRecentCapturesFileName).value_or(RecentCaptures{});
}

common::Result<void> write_recent_captures(const std::filesystem::path& data_folder, const RecentCaptures& captures) {
  return save_record_file(data_folder / kRecentCapturesFileName, captures);
}

}  // namespace vantorix::settings
