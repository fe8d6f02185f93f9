#include "sop/steps/shot_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantorix::sop {

double round_to_hundredths(double value) { return std::round(value * 100.0) / 100.0; }

std::optional<platform::Rect> intersect_rect(const platform::Rect& a, const platform::Rect& b) {
  const double x = std::max(a.x, b.x);
  const double y = std::max(a.y, b.y);
  const double width = std::min(a.x + a.width, b.x + b.width) - x;
  const double height = std::min(a.y + a.height, b.y + b.height) - y;
  if (!std::isfinite(x) || !std::isfinite(y) || !(width > 0) || !(height > 0)) return std::nullopt;
  return platform::Rect{x, y, width, height};
}

std::optional<platform::Rect> rect_to_shot_pixels(const platform::Rect& rect, const platform::Rect& bounds,
                                                  double scale) {
  if (!(bounds.width > 0) || !(bounds.height > 0) || !std::isfinite(bounds.x) || !std::isfinite(bounds.y) ||
      !(scale > 0)) {
    return std::nullopt;
  }
  auto overlap = intersect_rect(rect, bounds);
  if (!overlap) return std::nullopt;
  return platform::Rect{round_to_hundredths((overlap->x - bounds.x) * scale),
                        round_to_hundredths((overlap->y - bounds.y) * scale),
                        round_to_hundredths(overlap->width * scale), round_to_hundredths(overlap->height * scale)};
}

}  // namespace vantorix::sop
