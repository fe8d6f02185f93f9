#pragma once

#include "common/result.h"

#include <optional>
#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kLibraryWindowMissing = "The library window is missing";
inline constexpr std::string_view kOpenProjectEvent = "open-project";

// Every way to the library ends here: hides the recording windows unless a recording runs (a
// recorder that cannot be locked counts as running), unminimises, shows and focuses the main
// window, and with a project id sends "open-project" {"projectId"} to the main window only. Fails
// with "The library window is missing" or the window's own error when it cannot be shown; a
// failed unminimise or focus is ignored.
// Main thread only.
common::Result<void> show_library_window(Application& app, std::optional<std::string_view> project_id);

// Hides the main window: "The library window is missing" or the window's own error.
// Main thread only.
common::Result<void> hide_library_window(Application& app);

// Hides the recorder bar, the camera preview, the window picker and the teleprompter, those that
// exist; they keep their pages and state. Never fails. Main thread only.
void hide_recording_windows(Application& app);

}  // namespace vantorix::app
