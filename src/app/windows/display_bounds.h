#pragma once

#include "platform/geometry.h"

#include <optional>

namespace vantorix::app {

class Application;

// Where a main display is assumed when the desktop can say nothing.
inline constexpr platform::Rect kFallbackDisplayBounds{0, 0, 1440, 900};

// The main display of the screen-capture service's layout, in global points; none when the
// service names no main display or it has no width or height. Main thread only.
std::optional<platform::Rect> layout_main_display_bounds(Application& app);

// The main display in global points, which places the floating windows: the main display of the
// screen-capture service when it has a width and a height, else the host's primary monitor
// (pixels over its scale factor), else 1440 × 900 at the origin. Never fails.
// Main thread only (the service asks the display server, which answers at once).
platform::Rect main_display_bounds(Application& app);

}  // namespace vantorix::app
