/*
 * Works out where the recorder bar stands, which display is nearest to a point and how a place is
 * remembered. bar_position_on and bar_place are counterparts: one stores the bottom centre
 * relative to a display, the other turns it back into a top-left corner, so a bar of another size
 * keeps its bottom centre unless it must be moved to fit.
 */
#include "recording/recorder_bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantorix::recording {

std::string bar_position_key(std::uint32_t display_id) { return std::to_string(display_id); }

platform::Point bar_place(const platform::Rect& display, const std::optional<settings::BarPosition>& remembered,
                          WindowSize bar) {
  const double centre = display.x + (remembered ? remembered->x : display.width * 0.5);
  const double bottom = display.y + (remembered ? remembered->y : display.height - kBarBottomGap);
  // The inner max keeps the upper bound from falling below the lower one when the bar is wider
  // than the display, which std::clamp does not allow. With nothing remembered, a bar 392 wide on
  // a display 1440 wide at x 0 gets 720 - 196 = 524.
  const double left =
      std::clamp(centre - bar.width * 0.5, display.x, std::max(display.x, display.x + display.width - bar.width));
  const double top =
      std::clamp(bottom - bar.height, display.y, std::max(display.y, display.y + display.height - bar.height));
  return {left, top};
}

std::optional<std::size_t> nearest_display(std::span<const platform::Rect> displays, platform::Point point) {
  std::optional<std::size_t> nearest;
  double nearest_distance = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const platform::Rect& d = displays[i];
    // The negated test also passes over a display whose size is NaN.
    if (!(d.width > 0 && d.height > 0)) continue;
    const double dx = std::max({d.x - point.x, point.x - (d.x + d.width), 0.0});
    const double dy = std::max({d.y - point.y, point.y - (d.y + d.height), 0.0});
    const double distance = dx * dx + dy * dy;
    if (!nearest || distance < nearest_distance) {
      nearest = i;
      nearest_distance = distance;
    }
  }
  return nearest;
}

settings::BarPosition bar_position_on(const platform::Rect& display, const platform::Rect& frame) {
  // std::round rounds halves away from zero, as the stored positions are rounded.
  return {std::round(frame.x + frame.width * 0.5 - display.x), std::round(frame.y + frame.height - display.y)};
}

// The step of one point keeps a bar resting on its display's bottom edge from also touching a
// display directly below, which would then be at distance 0 as well.
platform::Point bar_reference_point(const platform::Rect& frame) {
  return {frame.x + frame.width * 0.5, frame.y + frame.height - 1};
}

std::optional<platform::Point> resized_bar_origin(const platform::Rect& frame, WindowSize size) {
  const double dw = frame.width - size.width;
  const double dh = frame.height - size.height;
  if (std::abs(dw) < 0.5 && std::abs(dh) < 0.5) return std::nullopt;
  // Half the width difference goes to each side and the whole height difference to the top: from
  // 392 × 368 to 300 × 72 the corner moves 46 right and 296 down.
  return platform::Point{frame.x + dw * 0.5, frame.y + dh};
}

common::Result<WindowSize> checked_bar_size(double width, double height) {
  // This has to come before the clamping: NaN compares false with both bounds, so std::clamp would
  // hand it back unchanged.
  if (!std::isfinite(width) || !std::isfinite(height))
    return common::AppError::message(std::string(kBarSizeNotANumber));
  return WindowSize{std::clamp(width, kBarMinimumSize.width, kBarMaximumSize.width),
                    std::clamp(height, kBarMinimumSize.height, kBarMaximumSize.height)};
}

}  // namespace vantorix::recording
