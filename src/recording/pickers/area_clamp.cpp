#include "recording/pickers/area_clamp.h"

#include "common/clamp_value.h"

#include <algorithm>
#include <cmath>

namespace vantorix::recording {
namespace {

using common::clamp_value;

std::uint32_t pixel_side(std::uint32_t pixels) { return std::clamp(pixels, kMinPixelSide, kMaxPixelSide); }

}  // namespace

platform::Point picker_window_offset(const PickerWindow& window, std::optional<platform::Point> inner_position,
                                     std::optional<double> scale_factor) {
  if (!scale_factor || !(*scale_factor > 0)) return {0, 0};
  const platform::Point position = inner_position.value_or(platform::Point{0, 0});
  const double dx = position.x / *scale_factor - window.bounds.x;
  const double dy = position.y / *scale_factor - window.bounds.y;
  if (std::abs(dx) < window.bounds.width && std::abs(dy) < window.bounds.height) return {dx, dy};
  return {0, 0};
}

settings::AreaSelection clamp_to_display(const PickerWindow& window, platform::Point offset,
                                         const ConfirmedArea& area) {
  const double width = window.bounds.width;
  const double height = window.bounds.height;
  // The corner's upper bound stays at 0 or more, so the area never starts outside a display
  // that is smaller than the smallest area; the side's bounds then cross and it takes the room.
  const double x = clamp_value(area.x + offset.x, 0, std::max(0.0, width - kMinAreaSide));
  const double y = clamp_value(area.y + offset.y, 0, std::max(0.0, height - kMinAreaSide));
  settings::AreaSelection selection{.display_id = window.display_id,
                                    .x = std::round(x),
                                    .y = std::round(y),
                                    .width = std::round(clamp_value(area.width, kMinAreaSide, width - x)),
                                    .height = std::round(clamp_value(area.height, kMinAreaSide, height - y)),
                                    .pixel_width = std::nullopt,
                                    .pixel_height = std::nullopt};
  if (area.pixel_width && area.pixel_height) {
    selection.pixel_width = pixel_side(*area.pixel_width);
    selection.pixel_height = pixel_side(*area.pixel_height);
  }
  return selection;
}

}  // namespace vantorix::recording
