#pragma once

#include "platform/geometry.h"
#include "recording/pickers/area_picker.h"
#include "settings/area_selection.h"

#include <cstdint>
#include <optional>

// How an area that a picker window confirms becomes an area of its display.
namespace vantorix::recording {

// The smallest area side in points, and the bounds of an exact pixel size.
inline constexpr double kMinAreaSide = 16;
inline constexpr std::uint32_t kMinPixelSide = 2;
inline constexpr std::uint32_t kMaxPixelSide = 16384;

// What the picker's view sends: points from its window's content area.
struct ConfirmedArea {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::optional<std::uint32_t> pixel_width{};
  std::optional<std::uint32_t> pixel_height{};
};

// The distance from the display's corner to the window's content, in points: the window's inner
// position (whole pixels) over its scale factor, less the display's corner; none when the scale
// cannot be read, and (0, 0) when it is a display's size or more away (the window is elsewhere).
platform::Point picker_window_offset(const PickerWindow& window, std::optional<platform::Point> inner_position,
                                     std::optional<double> scale_factor);

// The area on the window's display: moved by `offset`, held inside the display, at least 16 × 16
// points where the display has room, in whole points (halves away from zero); pixel sizes only
// when both are given, each held within 2 .. 16384. The display comes from the core's own record.
// A display narrower or lower than 16 points gets an area at its edge of the display's own size.
settings::AreaSelection clamp_to_display(const PickerWindow& window, platform::Point offset, const ConfirmedArea& area);

}  // namespace vantorix::recording
