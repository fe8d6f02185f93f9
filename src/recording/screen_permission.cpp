/*
 * Asks the capture service for access and, when that is denied, takes a non-empty display list as
 * a yes; a request is passed straight on.
 */
#include "recording/screen_permission.h"

#include "recording/display_list.h"

namespace vantorix::recording {

bool screen_permission(platform::ScreenCapture& capture, platform::Pointer& pointer) {
  if (capture.has_capture_access()) return true;
  auto displays = list_capture_displays(capture, pointer);
  return displays && !displays->empty();
}

bool request_screen_permission(platform::ScreenCapture& capture) { return capture.request_capture_access(); }

}  // namespace vantorix::recording
