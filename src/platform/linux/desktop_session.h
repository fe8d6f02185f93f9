#pragma once

#include <string_view>

namespace vantorix::platform::linux {

// Whether the screen must be captured through the desktop portal: a Wayland session
// ($WAYLAND_DISPLAY set) where X11 cannot read other clients' windows, because there is no X
// server ($DISPLAY unset or unreachable) or it is XWayland, which shows only its own clients.
// Reads the environment, and asks the X server once.
bool needs_desktop_portal();

// The same decision from what was found: whether a Wayland display is named, an X display is
// named, the X server answers, and it is XWayland.
bool needs_desktop_portal(std::string_view wayland_display, std::string_view x_display, bool x_answers,
                          bool is_xwayland);

}  // namespace vantorix::platform::linux
