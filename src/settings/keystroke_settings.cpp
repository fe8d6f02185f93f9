/*
 * Moves the keystroke overlay settings between a JSON file and memory through the shared record
 * helpers, which do the reading, parsing, pretty printing and replacing.
 */
#include "settings/keystroke_settings.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

KeystrokeSettings load_keystroke_settings_file(const std::filesystem::path& file) {
  return load_record_file<KeystrokeSettings>(file).value_or(KeystrokeSettings{});
}

common::Result<void> write_keystroke_settings_file(const std::filesystem::path& file, const KeystrokeSettings& settings) {
  return save_record_file(file, settings);
}

}  // namespace vantorix::settings
