#pragma once

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kSignInWindow = "vantorix-auth";
inline constexpr std::string_view kExportCloseRequestedEvent = "export-close-requested";

// What the desktop reports of a window.
enum class WindowEvent {
  // The user or the window manager asked to close it.
  CloseRequested,
  // Its page began to load anew: a reload, or the restart of a web process that ended.
  PageLoaded,
};

// The main window is never closed: a close hides it, or, while the interface says an export
// runs, keeps it open, unminimised and focused and sends it "export-close-requested" (null) so
// that the export screen can ask the user. A new page in the main window clears that export
// flag, since the screen that set it is gone: otherwise one crash in the middle of an export
// would leave every later close asking a screen that no longer exists.
// Main thread only.
void handle_main_window_event(Application& app, WindowEvent event);

// Closing the sign-in window only hides it. Main thread only.
void handle_sign_in_window_event(Application& app, WindowEvent event);

// Routes an event of the window with this label to its handler: the main and sign-in windows as
// above, any other window is destroyed when closed. Failures are ignored: a window that is gone
// has nothing left to close. Main thread only.
void deliver_window_event(Application& app, std::string_view label, WindowEvent event);

}  // namespace vantorix::app
