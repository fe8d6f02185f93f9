/*
 * Flips a recognised rectangle to a top-left origin and limits its values to fractions.
 */
#include "screenshots/ocr/normalized_box.h"

#include <algorithm>
#include <cmath>

namespace vantorix::screenshots {
namespace {

double unit_fraction(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

}  // namespace

settings::TextBox to_normalized_box(const platform::RecognitionRect& rect) {
  // With y 0.2 and height 0.3, the top is 0.5.
  const double top = 1.0 - rect.y - rect.height;
  return settings::TextBox{unit_fraction(rect.x), unit_fraction(top), unit_fraction(rect.width),
                           unit_fraction(rect.height)};
}

}  // namespace vantorix::screenshots
