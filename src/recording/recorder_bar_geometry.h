#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "settings/area_selection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where the recorder bar and its companion windows stand. Every place and size is in points of
// the global display space (y downwards); a display's rectangle is its bounds.
namespace vantorix::recording {

struct WindowSize {
  double width = 0;
  double height = 0;

  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The bar's two sizes: with the tools shown, and as the recording pill.
inline constexpr WindowSize kBarFullSize{392, 368};
inline constexpr WindowSize kBarCompactSize{300, 72};
// The sizes the bar's view may ask for.
inline constexpr WindowSize kBarMinimumSize{200, 56};
inline constexpr WindowSize kBarMaximumSize{1600, 900};
// Between the bar's bottom edge and the display's, when the bar has no place of its own there.
inline constexpr double kBarBottomGap = 90;

inline constexpr std::string_view kBarSizeNotANumber = "The bar size must be a number";

// The key of a display's remembered bar position: its id in decimal.
std::string bar_position_key(std::uint32_t display_id);

// The bar's top-left corner on `display`: the remembered position (its horizontal centre and
// bottom edge relative to the display's top-left) or, without one, centred with its bottom
// kBarBottomGap above the display's bottom; then moved so the whole bar lies on the display
// (its left or top edge on the display's when it is larger).
platform::Point bar_place(const platform::Rect& display, const std::optional<settings::BarPosition>& remembered,
                          WindowSize bar);

// The index of the display nearest to `point`: 0 inside a display, else the squared distance to
// its rectangle; the first wins ties. Displays without a positive size are passed over; none
// when no display is left.
std::optional<std::size_t> nearest_display(std::span<const platform::Rect> displays, platform::Point point);

// Where the bar of `frame` rests on `display`, as it is remembered: its horizontal centre and its
// bottom edge relative to the display's top-left, rounded half away from zero.
settings::BarPosition bar_position_on(const platform::Rect& display, const platform::Rect& frame);

// The point the bar's place is judged by: its bottom centre, one point inside its bottom edge.
platform::Point bar_reference_point(const platform::Rect& frame);

// The bar of `frame` resized to `size` around its bottom centre: the new top-left corner, or none
// when the size differs by less than half a point both ways.
std::optional<platform::Point> resized_bar_origin(const platform::Rect& frame, WindowSize size);

// The size the bar's view asked for within kBarMinimumSize and kBarMaximumSize; fails with
// kBarSizeNotANumber when either value is not a finite number.
common::Result<WindowSize> checked_bar_size(double width, double height);

}  // namespace vantorix::recording
