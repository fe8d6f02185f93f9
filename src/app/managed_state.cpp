#include "app/managed_state.h"

#include "platform/linux/x11_input_monitoring.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"

#include <memory>

namespace vantorix::app {

// Each subsystem adds its object here, at its place in the order, when it is built.
void register_managed_state(StateRegistry& states, const std::filesystem::path& data_folder) {
  states.manage(settings::CapturePrefsStore::load(data_folder));
  states.manage(settings::load_keystroke_settings(data_folder, std::make_shared<platform::linux::X11InputMonitoring>()));
}

}  // namespace vantorix::app
