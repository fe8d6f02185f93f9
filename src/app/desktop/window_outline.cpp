/*
 * Turns an inset, rounded rectangle into pixel rows by testing pixel centres, then gathers those
 * rows into a cairo region as rectangles one pixel high, so both forms share the same edge pixels.
 */
#include "app/desktop/window_outline.h"

#include <algorithm>
#include <cmath>

namespace vantorix::app::desktop {

std::vector<OutlineRow> outline_rows(int width, int height, const context::WindowOutline& outline) {
  const double left = outline.inset;
  const double top = outline.inset;
  const double right = width - outline.inset;
  const double bottom = height - outline.inset;
  std::vector<OutlineRow> rows;
  // Past this check the inner sides are positive, so the clamp below has a valid upper bound.
  if (right <= left || bottom <= top) return rows;
  const double radius = std::clamp(outline.corner_radius, 0.0, std::min(right - left, bottom - top) / 2);
  for (int y = 0; y < height; ++y) {
    const double centre = y + 0.5;
    if (centre < top || centre > bottom) continue;
    // How far the row lies into a corner's band, and so how much the corner's arc takes off it.
    const double into_corner = std::max({top + radius - centre, centre - (bottom - radius), 0.0});
    const double cut = radius - std::sqrt(std::max(radius * radius - into_corner * into_corner, 0.0));
    // The half pixels select by centre: at 10 × 10, inset 0 and radius 4, row 0 has a cut of about
    // 2.06, so it runs from 2 up to 8, six pixels.
    const int first = static_cast<int>(std::ceil(left + cut - 0.5));
    const int end = static_cast<int>(std::floor(right - cut + 0.5));
    if (end > first) rows.push_back({y, first, end - first});
  }
  return rows;
}

cairo_region_t* outline_region(int width, int height, const context::WindowOutline& outline) {
  cairo_region_t* region = cairo_region_create();
  for (const OutlineRow& row : outline_rows(width, height, outline)) {
    const cairo_rectangle_int_t line{row.x, row.y, row.width, 1};
    cairo_region_union_rectangle(region, &line);
  }
  return region;
}

}  // namespace vantorix::app::desktop
