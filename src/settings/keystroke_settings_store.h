#pragma once

#include "common/guarded.h"
#include "platform/input_monitoring.h"
#include "settings/keystroke_settings.h"

#include <filesystem>
#include <memory>

namespace vantorix::settings {

// The keystroke overlay settings of the running application, where they are stored, and the
// desktop's input-monitoring access that the commands report. Managed state: it lives behind the
// registry's guard, which is the settings' mutex.
// Thread rule: reached only through that guard; the access service is thread-safe itself.
struct KeystrokeSettingsStore {
  std::filesystem::path file;
  KeystrokeSettings settings;
  // Shared with the recorder, which asks it at every start.
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
};

// The store of `keystrokes.json` in the data folder, with the settings read from it (the defaults
// when it is missing or does not read). Never fails and never writes.
KeystrokeSettingsStore load_keystroke_settings(const std::filesystem::path& data_folder,
                                               std::shared_ptr<platform::InputMonitoring> input_monitoring);

// A copy of the settings; the defaults while the guard is poisoned.
// Thread-safe.
KeystrokeSettings current_keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store);

}  // namespace vantorix::settings
