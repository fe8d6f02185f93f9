/*
 * Shows and hides the teleprompter, whose window record outlives each hide. After the first
 * successful show, later calls therefore take the short branch, which leaves the frame and the
 * minimum size untouched, until the window is destroyed. Only building the window can return an
 * error.
 */
#include "app/windows/teleprompter_window.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "app/windows/floating_window.h"
#include "recording/companion_window_geometry.h"

#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kTeleprompterTitle = "Teleprompter";

}  // namespace

common::Result<void> show_teleprompter(Application& app, bool focus) {
  Windows& windows = app.windows();
  if (windows.exists(kTeleprompterWindow)) {
    // Shown is what matters; a window that will not take the focus is still there to read.
    (void)windows.show(kTeleprompterWindow);
    if (focus) (void)windows.focus(kTeleprompterWindow);
    return {};
  }
  // The frame is computed for a new window only, so a later change of the main display does not
  // move one that exists.
  const platform::Rect frame = recording::teleprompter_frame(main_display_bounds(app));
  auto config = floating_window(kTeleprompterWindow, kTeleprompterWindow, kTeleprompterTitle, frame.x, frame.y,
                                frame.width, frame.height);
  // The minimum size matters because the window is made resizable just below.
  config.min_width = recording::kTeleprompterMinimumSize.width;
  config.min_height = recording::kTeleprompterMinimumSize.height;
  config.resizable = true;
  // A new window gets its focus choice through its configuration; the separate focus call above
  // serves one that exists.
  config.focus = focus;
  if (auto created = windows.create(std::move(config)); !created) {
    return common::AppError::message(std::string(kCouldNotOpenTeleprompter) + created.error().display());
  }
  return {};
}

void hide_teleprompter(Application& app) {
  // Hidden already is as good as hidden.
  if (app.windows().exists(kTeleprompterWindow)) (void)app.windows().hide(kTeleprompterWindow);
}

}  // namespace vantorix::app
