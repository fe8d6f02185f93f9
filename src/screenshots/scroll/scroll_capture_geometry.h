#pragma once

#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "settings/capture_source.h"

// Where a scrolling capture looks and where its control window stands.
namespace vantorix::screenshots {

inline constexpr double kScrollControlWidth = 480;
inline constexpr double kScrollControlHeight = 64;

// The captured area in global points: a display's bounds; for a window, the bounds of the display
// under the pointer (else the main display); for an area, its display's origin plus the area.
platform::Rect scroll_capture_rect(const settings::CaptureSource& source, const platform::DisplayLayout& layout,
                                   platform::Pointer& pointer);

// The control window's top-left corner for the captured `area` on the display `display`: centred
// under the area, else above it, else inside it along its bottom; kept 8 points from the sides.
platform::Point scroll_control_position(const platform::Rect& area, const platform::Rect& display);

}  // namespace vantorix::screenshots
