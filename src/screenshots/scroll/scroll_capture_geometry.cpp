/*
 * Works out the rectangle a scrolling capture covers and the place of its control window, both in
 * global points. A display that cannot be found gives zeros instead of an error.
 */
#include "screenshots/scroll/scroll_capture_geometry.h"

#include "recording/display_lookup.h"

#include <algorithm>
#include <variant>

namespace vantorix::screenshots {

namespace {

constexpr double kMargin = 8;
constexpr double kGap = 12;
constexpr double kTopClearance = 28;
constexpr double kInsideGap = 16;

}  // namespace

platform::Rect scroll_capture_rect(const settings::CaptureSource& source, const platform::DisplayLayout& layout,
                                   platform::Pointer& pointer) {
  if (const auto* display = std::get_if<settings::DisplayTarget>(&source.target)) {
    return recording::display_bounds(layout, display->display_id).value_or(platform::Rect{});
  }
  if (const auto* area = std::get_if<settings::AreaSelection>(&source.target)) {
    // An area on a display missing from the layout keeps its size and is placed from (0, 0).
    const platform::Rect bounds = recording::display_bounds(layout, area->display_id).value_or(platform::Rect{});
    return {bounds.x + area->x, bounds.y + area->y, area->width, area->height};
  }
  const auto in_use = recording::display_in_use(layout, pointer);
  return in_use ? in_use->bounds : platform::Rect{};
}

platform::Point scroll_control_position(const platform::Rect& area, const platform::Rect& display) {
  // std::clamp needs an upper bound no lower than its lower one: on a display 400 wide at x 0 the
  // right limit would be -88, so the max raises it to 8.
  const double x = std::clamp(area.x + (area.width - kScrollControlWidth) / 2, display.x + kMargin,
                              std::max(display.x + kMargin, display.x + display.width - kScrollControlWidth - kMargin));
  const double bottom = area.y + area.height;
  // Stays when neither test below passes. On a display from y 0 to 1080, an area ending at 900
  // puts the window at 912, while one filling the display puts it at 1000.
  double y = bottom - kScrollControlHeight - kInsideGap;
  if (bottom + kGap + kScrollControlHeight <= display.y + display.height - kMargin) {
    y = bottom + kGap;
  } else if (area.y - kScrollControlHeight - kGap >= display.y + kTopClearance) {
    y = area.y - kScrollControlHeight - kGap;
  }
  return {x, y};
}

}  // namespace vantorix::screenshots
