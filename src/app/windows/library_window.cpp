#include "app/windows/library_window.h"

#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "recording/recorder.h"

#include <array>
#include <string>

namespace vantorix::app {
namespace {

constexpr std::array<std::string_view, 4> kRecordingWindows = {"recorder", "camera-preview", "window-picker",
                                                               "teleprompter"};

bool is_recording(Application& app) {
  auto* recorder = app.states().find<recording::Recorder>();
  return recorder != nullptr && recording::is_recording(*recorder);
}

}  // namespace

void hide_recording_windows(Application& app) {
  for (std::string_view label : kRecordingWindows) {
    // Tidying up only: a window that cannot be hidden stays as it is.
    if (app.windows().exists(label)) (void)app.windows().hide(label);
  }
}

common::Result<void> show_library_window(Application& app, std::optional<std::string_view> project_id) {
  Windows& windows = app.windows();
  if (!windows.exists(kMainWindow)) return common::AppError::message(std::string(kLibraryWindowMissing));
  if (!is_recording(app)) hide_recording_windows(app);
  (void)windows.unminimise(kMainWindow);  // a window that stays minimised is still shown below
  if (auto shown = windows.show(kMainWindow); !shown) return shown.error();
  (void)windows.focus(kMainWindow);  // the window is shown; the focus is only a courtesy
  if (project_id) app.events().emit_to(kMainWindow, kOpenProjectEvent, project_id_payload(*project_id));
  return {};
}

common::Result<void> hide_library_window(Application& app) {
  if (!app.windows().exists(kMainWindow)) return common::AppError::message(std::string(kLibraryWindowMissing));
  return app.windows().hide(kMainWindow);
}

}  // namespace vantorix::app
