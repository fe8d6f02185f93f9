/*
 * Builds the overlay settings store from disk and hands out copies of its settings under the
 * guard.
 */
#include "settings/keystroke_settings_store.h"

namespace vantorix::settings {

KeystrokeSettingsStore load_keystroke_settings(const std::filesystem::path& data_folder,
                                               std::shared_ptr<platform::InputMonitoring> input_monitoring) {
  auto file = data_folder / kKeystrokeSettingsFileName;
  // Must run before the path is moved into the store on the next line.
  auto settings = load_keystroke_settings_file(file);
  return KeystrokeSettingsStore{std::move(file), settings, std::move(input_monitoring)};
}

KeystrokeSettings current_keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store) {
  auto guard = store.lock();
  if (guard.is_poisoned()) return KeystrokeSettings{};
  // The copy is made while the guard is still held, so the caller needs no lock to use it.
  return guard->settings;
}

}  // namespace vantorix::settings
