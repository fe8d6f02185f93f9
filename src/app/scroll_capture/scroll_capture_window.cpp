#include "app/scroll_capture/scroll_capture_window.h"

#include "app/startup/application.h"
#include "app/windows/floating_window.h"
#include "app/windows/recording_masks.h"
#include "screenshots/scroll/scroll_capture_geometry.h"

namespace vantorix::app {
namespace {

constexpr std::string_view kScrollCaptureTitle = "Scrolling capture";

}  // namespace

common::Result<void> open_scroll_capture_window(Application& app, platform::Point at) {
  auto config = floating_window(kScrollCaptureWindow, kScrollCaptureWindow, kScrollCaptureTitle, at.x, at.y,
                                screenshots::kScrollControlWidth, screenshots::kScrollControlHeight);
  config.focus = false;
  auto created = app.windows().create(std::move(config));
  if (!created) return created.error();
  return {};
}

void close_scroll_capture_windows(Application& app) {
  close_recording_masks(app.windows());
  // A window that will not go is replaced by the next capture's, which destroys it first.
  if (app.windows().exists(kScrollCaptureWindow)) (void)app.windows().destroy(kScrollCaptureWindow);
}

}  // namespace vantorix::app
