/*
 * Works out the stack window's frame in two separate steps: stack_display_bounds picks a display
 * with usable bounds, and stack_window_frame does plain arithmetic on the bounds it is given.
 * Neither keeps state, so a changed layout, corner or height takes effect only when they are
 * called again.
 */
#include "screenshots/stack/stack_placement.h"

#include "recording/display_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantorix::screenshots {

namespace {

constexpr double kStackWidth = 256;
constexpr double kSideMargin = 12;
constexpr double kBottomMargin = 84;
constexpr double kTopClearance = 40;
constexpr double kMinimumHeight = 48;
constexpr double kDefaultHeight = 200;
constexpr double kPillWidth = 64;
constexpr double kPillHeight = 36;
constexpr platform::Rect kFallbackBounds{0, 0, 1440, 900};

bool is_usable(const platform::Rect& bounds) { return bounds.width > 0 && bounds.height > 0; }

const platform::DisplayInfo* find(const platform::DisplayLayout& layout, std::optional<std::uint32_t> id) {
  if (!id) return nullptr;
  auto it = std::ranges::find_if(layout.displays, [&](const platform::DisplayInfo& d) { return d.id == *id; });
  return it == layout.displays.end() ? nullptr : &*it;
}

}  // namespace

StackDisplay stack_display_bounds(const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                  std::optional<std::uint32_t> preferred) {
  std::vector<std::uint32_t> active;
  // Only the first kMaxActiveDisplays displays count as active; a preferred display past that
  // limit is passed over like one that is gone.
  for (const auto& display : layout.displays) {
    if (active.size() == recording::kMaxActiveDisplays) break;
    active.push_back(display.id);
  }
  std::optional<std::uint32_t> chosen;
  if (preferred && std::ranges::find(active, *preferred) != active.end()) chosen = preferred;
  if (!chosen) chosen = recording::display_under_cursor(layout, pointer, active);
  if (!chosen) chosen = layout.main_display_id;
  StackDisplay display{chosen.value_or(0), kFallbackBounds};
  if (const auto* own = find(layout, chosen); own != nullptr && is_usable(own->bounds)) {
    display.bounds = own->bounds;
  } else if (const auto* main = find(layout, layout.main_display_id); main != nullptr && is_usable(main->bounds)) {
    display.bounds = main->bounds;
  }
  return display;
}

StackWindowFrame stack_window_frame(const platform::Rect& display, settings::StackCorner corner, bool is_collapsed,
                                    std::optional<double> requested_height) {
  const double anchor = corner == settings::StackCorner::BottomRight
                            ? display.x + display.width - kStackWidth - kSideMargin
                            : display.x + kSideMargin;
  const double bottom = display.y + display.height - kBottomMargin;
  if (is_collapsed) {
    // On 1440 × 900 at the origin, bottom right, the anchor is 1172 and the bottom 816, so the
    // pill stands at x 1172 + 96 = 1268, y 816 − 36 = 780.
    return {anchor + (kStackWidth - kPillWidth) / 2, bottom - kPillHeight, kPillWidth, kPillHeight};
  }
  // The max keeps the upper bound from falling below the minimum, which std::clamp requires: a
  // display 150 high would leave 26, so 48 is used.
  const double greatest = std::max(display.height - kBottomMargin - kTopClearance, kMinimumHeight);
  // A NaN or infinite request counts as none, since a NaN could pass through std::clamp into the
  // frame.
  const double height = requested_height && std::isfinite(*requested_height)
                            ? std::clamp(*requested_height, kMinimumHeight, greatest)
                            : std::min(greatest, kDefaultHeight);
  return {anchor, bottom - height, kStackWidth, height};
}

}  // namespace vantorix::screenshots
