/*
 * Shows the SOP controls as one window that switches between a large form and a small bar. An
 * existing window is adjusted step by step, and a step that fails is at most logged to stderr
 * while the call still succeeds. Only a window that cannot be created gives the caller an error.
 * The `large` flag decides both the size and whether the window takes the focus, on either path.
 */
#include "app/windows/sop_pill_window.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "app/windows/floating_window.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"

#include <cstdio>
#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kSopPillTitle = "Rizerer IZE";
constexpr std::string_view kCouldNotShowControls = "Could not show the SOP controls: ";
constexpr double kLargeWidth = 380;
constexpr double kLargeHeight = 330;
constexpr double kBarWidth = 400;
constexpr double kBarHeight = 56;
constexpr double kTopMargin = 44;

// Falls back to the main display when a service is missing, when no active display lies under the
// pointer, or when the id found is not in the layout.
platform::Rect pill_display(Application& app) {
  auto* services = app.states().find<recording::CaptureServices>();
  if (services != nullptr && services->capture && services->pointer) {
    const platform::DisplayLayout layout = services->capture->display_layout();
    const std::vector<std::uint32_t> ids = recording::active_display_ids(*services->capture);
    if (auto id = recording::display_under_cursor(layout, *services->pointer, ids)) {
      for (const platform::DisplayInfo& display : layout.displays) {
        if (display.id == *id) return display.bounds;
      }
    }
  }
  return main_display_bounds(app);
}

}  // namespace

common::Result<void> show_sop_pill(Application& app, bool large) {
  const double width = large ? kLargeWidth : kBarWidth;
  const double height = large ? kLargeHeight : kBarHeight;
  Windows& windows = app.windows();
  if (windows.exists(kSopPillWindow)) {
    // The capture bar leaves the keyboard with the application the user works in.
    (void)windows.set_takes_focus(kSopPillWindow, large);
    // The top-left corner stays put: going from the bar to the form at x 520 keeps 520, although a
    // new form on a display 1440 wide would start at 530. A failed resize is logged and the window
    // is shown all the same.
    if (auto resized = windows.set_size(kSopPillWindow, width, height); !resized) {
      std::fprintf(stderr, "[sop] could not resize the SOP controls: %s\n", resized.error().display().c_str());
    }
    if (auto shown = windows.show(kSopPillWindow); !shown) {
      std::fprintf(stderr, "[sop] could not show the SOP controls: %s\n", shown.error().display().c_str());
    }
    return {};
  }
  const platform::Rect display = pill_display(app);
  // The label serves as the page fragment too. On a display 1440 wide at x 0 the bar starts at x
  // 520, which is (1440 - 400) / 2.
  auto config = floating_window(kSopPillWindow, kSopPillWindow, kSopPillTitle,
                                display.x + (display.width - width) * 0.5, display.y + kTopMargin, width, height);
  config.focus = large;
  if (auto created = windows.create(std::move(config)); !created) {
    std::fprintf(stderr, "[sop] could not show the SOP controls: %s\n", created.error().display().c_str());
    return common::AppError::message(std::string(kCouldNotShowControls) + created.error().display());
  }
  return {};
}

void close_sop_pill(Application& app) {
  // Without this test, closing controls that are not open would log a "No window labelled" error.
  if (!app.windows().exists(kSopPillWindow)) return;
  if (auto destroyed = app.windows().destroy(kSopPillWindow); !destroyed) {
    std::fprintf(stderr, "[sop] could not close the SOP controls: %s\n", destroyed.error().display().c_str());
  }
}

}  // namespace vantorix::app
