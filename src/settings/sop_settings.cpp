/*
 * Loads and saves the SOP capture settings as one JSON record; the initializers in SopSettings are
 * the fallback for the whole file as well as for single keys.
 */
#include "settings/sop_settings.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

SopSettings load_sop_settings(const std::filesystem::path& data_folder) {
  return load_record_file<SopSettings>(data_folder / kSopSettingsFileName).value_or(SopSettings{});
}

common::Result<void> write_sop_settings(const std::filesystem::path& data_folder, const SopSettings& settings) {
  return save_record_file(data_folder / kSopSettingsFileName, settings);
}

}  // namespace vantorix::settings
