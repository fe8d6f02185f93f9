/*
 * Turns a picture's size in pixels into a window size in points: each side is divided by the
 * display scale, given fixed room for bars and margin, then held between a smallest size and a
 * share of the display.
 */
#include "screenshots/editor/editor_window_size.h"

#include <algorithm>

namespace vantorix::screenshots {
namespace {

constexpr double kBarsHeight = 124;
constexpr double kMargin = 96;
constexpr double kSmallestWidth = 960;
constexpr double kSmallestHeight = 640;
constexpr double kUnknownDisplayMaxWidth = 1440;
constexpr double kUnknownDisplayMaxHeight = 900;

// std::clamp needs low ≤ high, which a largest size below the smallest would break.
double clamp_between(double value, double low, double high) { return std::max(low, std::min(value, high)); }

}  // namespace

PointSize editor_window_size(std::uint32_t width, std::uint32_t height, std::optional<PointSize> display,
                             std::optional<double> scale) {
  double s = scale.value_or(kUnknownScale);
  // Written as a negation so that NaN, which fails every comparison, also becomes 1; the divisions
  // below then never meet zero.
  if (!(s >= 1)) s = 1;
  const double display_width = display ? display->width : 0;
  const double display_height = display ? display->height : 0;
  const double max_width = display_width > 0 ? std::max(0.9 * display_width, kSmallestWidth) : kUnknownDisplayMaxWidth;
  const double max_height =
      display_height > 0 ? std::max(0.88 * display_height, kSmallestHeight) : kUnknownDisplayMaxHeight;
  // A 2880 × 1800 picture at scale 2 on a 1440 × 900 display: 1440 + 96 = 1536 is cut to 1296, and
  // 900 + 124 + 96 = 1120 to 792.
  return {clamp_between(width / s + kMargin, kSmallestWidth, max_width),
          clamp_between(height / s + kBarsHeight + kMargin, kSmallestHeight, max_height)};
}

}  // namespace vantorix::screenshots
