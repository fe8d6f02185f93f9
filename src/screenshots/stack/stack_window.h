#pragma once

#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_desktop.h"

#include <optional>

// The stack window's size, place and content, from the locked fields. Main thread only.
namespace vantorix::screenshots {

// The frame of the window for the stack's display, corner and collapsed flag; with the requested
// height unless `use_requested_height` is false (a window being created).
StackWindowFrame stack_frame(StackDesktop& desktop, const StackFields& fields, bool use_requested_height = true);

// Places the existing window; nothing when there is none.
void place_capture_stack_window(StackDesktop& desktop, const StackFields& fields);

// The window work of a push: creates the window when it is missing (failing with "Could not show
// the capture: {}"), places it, brings it to the front and sends it the stack's view.
common::Result<void> show_capture_stack(StackDesktop& desktop, const StackFields& fields);

}  // namespace vantorix::screenshots
