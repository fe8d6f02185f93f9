#pragma once

#include "common/result.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kTextToastWindow = "text-toast";
inline constexpr double kTextToastWidth = 360;

// Destroys the text toast when it is open; a toast that cannot be destroyed is left alone.
// Main thread only.
void close_text_toast_window(Application& app);

// Opens the text toast, `height` points high, 24 points in from the right edge of the main
// display and 48 down from its top: undecorated, transparent, without shadow, on top of
// everything on every workspace, and without taking the keyboard from the user's application.
// Fails with the window layer's error. Main thread only.
common::Result<void> open_text_toast_window(Application& app, double height);

}  // namespace vantorix::app
