#pragma once

#include "platform/pointer.h"
#include "platform/screen_capture.h"

// Whether the screen may be recorded, and asking for it.
namespace vantorix::recording {

// True when the service grants capture, or else when it still lists at least one display;
// every failure counts as false. Blocks: call it on the blocking pool.
bool screen_permission(platform::ScreenCapture& capture, platform::Pointer& pointer);

// The answer of the desktop's request for the permission, as it stands.
bool request_screen_permission(platform::ScreenCapture& capture);

}  // namespace vantorix::recording
