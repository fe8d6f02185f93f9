/*
 * Turns the stack's fields into calls on the desktop shell. Placing and showing both go through
 * stack_frame, which asks for the display layout afresh each time, so the frame follows displays
 * that come and go.
 */
#include "screenshots/stack/stack_window.h"

#include <string>

namespace vantorix::screenshots {

namespace {

constexpr std::string_view kCouldNotShowCapture = "Could not show the capture: ";

}  // namespace

StackWindowFrame stack_frame(StackDesktop& desktop, const StackFields& fields, bool use_requested_height) {
  const StackDisplay display =
      stack_display_bounds(desktop.capture().display_layout(), desktop.pointer(), fields.stack_display);
  return stack_window_frame(display.bounds, fields.settings.corner, fields.collapsed,
                            use_requested_height ? fields.requested_height : std::nullopt);
}

void place_capture_stack_window(StackDesktop& desktop, const StackFields& fields) {
  if (desktop.window_exists()) desktop.place_window(stack_frame(desktop, fields));
}

common::Result<void> show_capture_stack(StackDesktop& desktop, const StackFields& fields) {
  if (!desktop.window_exists()) {
    // A new window starts at the default height, or as the pill; the placing below then applies
    // the height kept in the fields, if any.
    auto created = desktop.create_window(stack_frame(desktop, fields, false));
    if (!created) return common::AppError::message(std::string(kCouldNotShowCapture) + created.error().display());
  }
  place_capture_stack_window(desktop, fields);
  desktop.order_window_front();
  // Sent after the window exists, because the event goes to that window alone.
  desktop.emit_stack_changed(stack_view(fields));
  return {};
}

}  // namespace vantorix::screenshots
