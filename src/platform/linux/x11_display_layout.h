#pragma once

#include "platform/linux/x11_connection.h"
#include "platform/screen_capture.h"

namespace vantorix::platform::linux {

// The monitors of the X screen in root-window coordinates (one point is one pixel). A monitor's
// id is its first RandR output, stable while it stays connected; the primary monitor is the main
// display, else the first. A server without RandR 1.5, or one that reports no monitor, gives the
// whole screen as one display whose id is the root window's.
DisplayLayout read_display_layout(const X11Connection& connection);

}  // namespace vantorix::platform::linux
