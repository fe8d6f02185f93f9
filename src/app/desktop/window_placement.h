#pragma once

#include "platform/geometry.h"

#include <gtk/gtk.h>

#include <optional>

namespace vantorix::app::desktop {

// Where a window of `window`'s size goes so that it lies inside `work_area` (both in the
// desktop's points): along each axis it is moved the least that brings it inside. Along an axis
// where it is as long as the area or longer (a window that covers its monitor) it keeps its place.
platform::Rect fitted_into(const platform::Rect& work_area, const platform::Rect& window);

// A window with a window manager's frame: the frame's place and size, and its client's size.
struct FramedWindow {
  platform::Rect frame;
  double client_width = 0;
  double client_height = 0;
};

// The framed window fitted inside `work_area`: its client shrunk by what the frame is larger
// than the area, then the frame moved the least that brings it inside. None when it lies inside
// already.
std::optional<FramedWindow> framed_fit(const platform::Rect& work_area, const FramedWindow& window);

// The work area (the monitor less the desktop's panels) of the monitor that holds the point, or
// of the nearest one; none when the display shows no monitor. Main thread only.
std::optional<platform::Rect> work_area_at(GdkDisplay* display, double x, double y);

// The work area of the monitor under the pointer (the first monitor's when the display has no
// pointer). Main thread only.
std::optional<platform::Rect> work_area_under_pointer(GdkDisplay* display);

}  // namespace vantorix::app::desktop
