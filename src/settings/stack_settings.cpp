/*
 * Loads and saves the capture stack's settings as one JSON record; without a usable file, cards
 * sit at the bottom right and stay until dismissed.
 */
#include "settings/stack_settings.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

StackSettings load_stack_settings(const std::filesystem::path& data_folder) {
  return load_record_file<StackSettings>(data_folder / kStackSettingsFileName).value_or(StackSettings{});
}

common::Result<void> write_stack_settings(const std::filesystem::path& data_folder, const StackSettings& settings) {
  return save_record_file(data_folder / kStackSettingsFileName, settings);
}

}  // namespace vantorix::settings
