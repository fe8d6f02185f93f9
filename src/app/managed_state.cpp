#include "app/managed_state.h"

#include "library/export_state.h"
#include "library/library.h"
#include "library/library_root.h"
#include "library/project_recovery.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/gio_trash.h"
#include "platform/linux/x11_input_monitoring.h"
#include "settings/capture_prefs_store.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"
#include "settings/keystroke_settings_store.h"

#include <memory>

namespace vantorix::app {

// Each subsystem adds its object here, at its place in the order, when it is built.
void register_managed_state(StateRegistry& states, const std::filesystem::path& data_folder,
                            std::shared_ptr<platform::Dialogs> dialogs) {
  // TODO: end the start-up with the root's error once start-up stops on a state that cannot be
  // made; until then the library's commands answer that their state is missing.
  if (auto root = library::prepare_library_root()) {
    library::Library projects(*root, std::make_shared<platform::linux::GioTrash>());
    // Projects left in the middle of an operation are repaired before any command is served.
    library::recover_interrupted_projects(projects);
    states.manage(std::move(projects));
  }
  states.manage(settings::CapturePrefsStore::load(data_folder));
  states.manage(settings::load_keystroke_settings(data_folder, std::make_shared<platform::linux::X11InputMonitoring>()));
  states.manage(recording::Recorder{});
  states.manage(recording::CaptureServices{std::make_shared<platform::linux::X11ScreenCapture>(),
                                           std::make_shared<platform::linux::X11Pointer>()});
  states.manage(library::ExportState(std::move(dialogs)));
}

}  // namespace vantorix::app
