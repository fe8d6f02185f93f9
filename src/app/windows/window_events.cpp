/*
 * Decides by label what a window event does: main and sign-in windows are kept and at most hidden,
 * others are destroyed on a close request. The export flag in ExportState links the two main
 * window events, since a page load clears it and a close request reads it.
 */
#include "app/windows/window_events.h"

#include "app/startup/application.h"
#include "app/windows/outside_windows.h"
#include "common/json/value.h"
#include "library/export/export_state.h"

namespace vantorix::app {

void handle_main_window_event(Application& app, WindowEvent event) {
  Windows& windows = app.windows();
  auto* export_state = app.states().find<library::ExportState>();
  // Returns here so that a reload does not run on into the close handling below and hide the
  // window.
  if (event == WindowEvent::PageLoaded) {
    if (export_state != nullptr) export_state->set_busy(false);
    return;
  }
  if (library::is_export_running(export_state)) {
    app.events().emit_to(kMainWindow, kExportCloseRequestedEvent, common::json::Value());
    (void)windows.unminimise(kMainWindow);
    (void)windows.focus(kMainWindow);
    return;
  }
  (void)windows.hide(kMainWindow);
}

void handle_sign_in_window_event(Application& app, WindowEvent event) {
  // A page load in the sign-in window needs nothing.
  if (event != WindowEvent::CloseRequested) return;
  // Closing only hides it: its pages keep their sign-in for the next token request.
  if (auto* outside = app.states().find<OutsideWindows>(); outside != nullptr && outside->exists(kSignInWindow)) {
    (void)outside->hide(kSignInWindow);
  } else {
    (void)app.windows().hide(kSignInWindow);
  }
}

void deliver_window_event(Application& app, std::string_view label, WindowEvent event) {
  if (label == kMainWindow) return handle_main_window_event(app, event);
  if (label == kSignInWindow) return handle_sign_in_window_event(app, event);
  // Page loads of other windows fall through without effect.
  if (event == WindowEvent::CloseRequested) (void)app.windows().destroy(label);
}

}  // namespace vantorix::app
