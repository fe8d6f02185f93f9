#pragma once

#include "common/result.h"
#include "platform/geometry.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kScrollCaptureWindow = "scroll-capture";
inline constexpr std::string_view kScrollCaptureProgressEvent = "scroll-capture-progress";

// Opens the scrolling capture's control window with its top-left corner at `at`: 480 × 64
// points, undecorated, transparent, on top on every workspace, and without taking the keyboard
// from the application under the captured area. Fails with the window layer's error.
// Main thread only.
common::Result<void> open_scroll_capture_window(Application& app, platform::Point at);

// Closes every recording mask, then the control window; what will not close is left alone.
// Main thread only.
void close_scroll_capture_windows(Application& app);

}  // namespace vantorix::app
