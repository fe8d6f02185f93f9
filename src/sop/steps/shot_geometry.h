#pragma once

#include "platform/geometry.h"

#include <optional>

// Between global points and the pixels of a step's screenshot. Pure functions: thread-safe.
namespace vantorix::sop {

// The value × 100 rounded half away from zero, ÷ 100.
double round_to_hundredths(double value);

// None unless the overlap is wider and taller than 0 (a non-finite left or top edge gives none).
std::optional<platform::Rect> intersect_rect(const platform::Rect& a, const platform::Rect& b);

// The part of `rect` inside `bounds`, moved to the bounds' origin and scaled to pixels, each
// value to two decimals; none for empty or non-finite bounds, a scale that is not positive, or
// no overlap.
std::optional<platform::Rect> rect_to_shot_pixels(const platform::Rect& rect, const platform::Rect& bounds,
                                                  double scale);

}  // namespace vantorix::sop
