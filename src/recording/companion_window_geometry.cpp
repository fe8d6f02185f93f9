/*
 * Works out, in global points, the rectangle the countdown is centred on and the frames of the
 * countdown and teleprompter windows. countdown_target picks a rectangle that can serve as the
 * target of countdown_frame. Nothing is stored between calls, and the pointer is passed on only
 * when the source names neither a display nor an area.
 */
#include "recording/companion_window_geometry.h"

#include "recording/display_lookup.h"

#include <algorithm>
#include <variant>

namespace vantorix::recording {

platform::Rect countdown_target(const std::optional<settings::CaptureSource>& source,
                                const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                const platform::Rect& main_display) {
  if (source) {
    if (const auto* display = std::get_if<settings::DisplayTarget>(&source->target)) {
      if (auto bounds = display_bounds(layout, display->display_id)) return *bounds;
      return main_display;
    }
    if (const auto* area = std::get_if<settings::AreaSelection>(&source->target)) {
      const auto bounds = display_bounds(layout, area->display_id);
      if (!bounds) return main_display;
      // An area is relative to its display's origin: x 100 on a display starting at 1440 becomes
      // 1540.
      return platform::Rect{bounds->x + area->x, bounds->y + area->y, area->width, area->height};
    }
  }
  const auto in_use = display_in_use(layout, pointer);
  return in_use ? in_use->bounds : main_display;
}

platform::Rect countdown_frame(const platform::Rect& target, const std::optional<platform::Rect>& recorder_bar) {
  platform::Rect frame{target.x + (target.width - kCountdownSize.width) * 0.5,
                       target.y + (target.height - kCountdownSize.height) * 0.5, kCountdownSize.width,
                       kCountdownSize.height};
  if (!recorder_bar) return frame;
  const platform::Rect& bar = *recorder_bar;
  const bool side_by_side = bar.x >= frame.x + frame.width || bar.x + bar.width <= frame.x;
  // A bar whose top is at or above the window's middle does not count as below, and the window
  // stays centred.
  const bool bar_below = bar.y > frame.y + frame.height * 0.5;
  const double clear_top = bar.y - kCountdownBarGap - frame.height;
  if (side_by_side || !bar_below || frame.y <= clear_top) return frame;
  // Target 0 to 900 centres the window at 320; a bar at 560 gives clear_top 288, so the window
  // ends at 548. With a target shorter than the window, the centred top already lies above
  // target.y, and std::min keeps this step from lowering it.
  frame.y = std::min(frame.y, std::max(target.y, clear_top));
  return frame;
}

platform::Rect teleprompter_frame(const platform::Rect& main_display) {
  return {main_display.x + (main_display.width - kTeleprompterSize.width) * 0.5, main_display.y + kTeleprompterTopGap,
          kTeleprompterSize.width, kTeleprompterSize.height};
}

}  // namespace vantorix::recording
