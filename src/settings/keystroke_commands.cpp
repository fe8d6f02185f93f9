/*
 * Answers with the keystroke settings and the current input monitoring access, and saves new
 * settings. A save goes to the file, then to the guarded store, then asks for access if needed.
 * The guard is taken briefly for each step and is not held during the file write or the access
 * calls.
 */
#include "settings/keystroke_commands.h"

#include "settings/settings_file.h"

#include <memory>
#include <string>

namespace vantorix::settings {

namespace {

// The path and the access service never change after start-up, so a poisoned guard may still
// hand them out.
struct StoreServices {
  std::filesystem::path file;
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
};

StoreServices services_of(common::Guarded<KeystrokeSettingsStore>& store) {
  auto guard = store.lock();
  const auto& value = guard.recover();
  return StoreServices{value.file, value.input_monitoring};
}

}  // namespace

KeystrokeSettingsReply keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store) {
  const auto services = services_of(store);
  return KeystrokeSettingsReply{current_keystroke_settings(store), services.input_monitoring->has_access()};
}

common::Result<KeystrokeSettingsReply> save_keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store,
                                                               const KeystrokeSettings& settings) {
  const auto services = services_of(store);
  // A failed write returns here, before the store changes or access is requested.
  if (auto written = write_keystroke_settings_file(services.file, settings); !written) return written.error();
  {
    auto guard = store.lock();
    if (guard.is_poisoned()) return common::AppError::message(std::string(kSettingsUnavailable));
    guard->settings = settings;
  }
  auto& access = *services.input_monitoring;
  // Access is requested only when keys are to be captured and it is not yet granted.
  if (settings.capture != KeyCapture::Off && !access.has_access()) access.request_access();
  // Access is queried again because the request may have changed it.
  return KeystrokeSettingsReply{current_keystroke_settings(store), access.has_access()};
}

}  // namespace vantorix::settings
