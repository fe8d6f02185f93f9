#include "settings/shortcut_settings.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

ShortcutSettings load_shortcut_settings(const std::filesystem::path& data_folder) {
  return load_record_file<ShortcutSettings>(data_folder / kShortcutSettingsFileName).value_or(default_shortcut_settings());
}

common::Result<void> write_shortcut_settings(const std::filesystem::path& data_folder, const ShortcutSettings& settings) {
  return save_record_file(data_folder / kShortcutSettingsFileName, settings);
}

}  // namespace vantorix::settings
