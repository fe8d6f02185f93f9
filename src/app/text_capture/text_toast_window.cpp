/*
 * Keeps at most one text toast, addressed by its fixed window name. Opening does not remove an
 * earlier toast, so callers close first and then open.
 */
#include "app/text_capture/text_toast_window.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "app/windows/floating_window.h"

#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kTextToastTitle = "Copied text";
constexpr double kRightInset = 24;
constexpr double kTopInset = 48;

}  // namespace

void close_text_toast_window(Application& app) {
  // A toast that will not go is only in the way until the next capture tries again.
  if (app.windows().exists(kTextToastWindow)) (void)app.windows().destroy(kTextToastWindow);
}

common::Result<void> open_text_toast_window(Application& app, double height) {
  const platform::Rect display = main_display_bounds(app);
  // The display's own origin is added, so the toast stays on a main display that does not start at
  // zero: with x 1920 and width 1920 its left edge is 3840 - 360 - 24 = 3456.
  auto config = floating_window(kTextToastWindow, kTextToastWindow, kTextToastTitle,
                                display.x + display.width - kTextToastWidth - kRightInset, display.y + kTopInset,
                                kTextToastWidth, height);
  config.focus = false;
  auto created = app.windows().create(std::move(config));
  if (!created) return created.error();
  return {};
}

}  // namespace vantorix::app
