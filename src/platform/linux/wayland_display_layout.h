#pragma once

#include "platform/screen_capture.h"

namespace vantorix::platform::linux {

// The displays of the Wayland compositor at $WAYLAND_DISPLAY, from its wl_output globals: each
// one's place in the compositor's layout, its size in points (its current mode divided by its
// scale) and its scale; the registry name is its id, which stays while it is connected. The first
// one is the main display. No displays when the compositor cannot be reached. No permission is
// needed to ask.
// Thread-safe: every call opens its own connection.
DisplayLayout read_wayland_display_layout();

}  // namespace vantorix::platform::linux
