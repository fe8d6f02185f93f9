#pragma once

#include "platform/linux/x11_connection.h"
#include "platform/screen_capture.h"

#include <vector>

namespace vantorix::platform::linux {

// The top-level windows, front to back: the window manager's client list when there is one
// (client windows, without their frames), else the children of the root window. A window's
// owner is the process of its _NET_WM_PID, named by its WM_CLASS; the layer follows its EWMH
// type and state. Windows that disappear while being read are left out.
std::vector<WindowInfo> read_windows(const X11Connection& connection);

// One entry per owning process, in the order the windows name them.
std::vector<ApplicationInfo> applications_of(const std::vector<WindowInfo>& windows);

}  // namespace vantorix::platform::linux
