#pragma once

#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "settings/stack_settings.h"

#include <cstdint>
#include <optional>

// Where the capture stack's window stands: which display, and its size and place on it.
namespace vantorix::screenshots {

// The stack window's frame in points of the global display space (y downwards).
struct StackWindowFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const StackWindowFrame&, const StackWindowFrame&) = default;
};

struct StackDisplay {
  std::uint32_t id = 0;
  platform::Rect bounds;

  friend bool operator==(const StackDisplay&, const StackDisplay&) = default;
};

// The display for the stack: `preferred` when it is active, else the one under the pointer, else
// the main display. Its bounds, or the main display's when its own are empty, or 1440 × 900 at
// the origin when those are empty too; the chosen id in every case.
StackDisplay stack_display_bounds(const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                  std::optional<std::uint32_t> preferred);

// The window on a display: 256 points wide, 12 points from the corner's side and its bottom 84
// points above the display's; `requested_height` (the content's) held to 48 … max(H − 124, 48),
// else min(that, 200). Collapsed: a 64 × 36 pill centred where the stack would be.
StackWindowFrame stack_window_frame(const platform::Rect& display, settings::StackCorner corner, bool is_collapsed,
                                    std::optional<double> requested_height);

}  // namespace vantorix::screenshots
