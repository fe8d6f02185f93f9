#pragma once

#include "context/window_config.h"

#include <cairo.h>

#include <vector>

namespace vantorix::app::desktop {

// One row of pixels of a window's outline: `width` pixels from `x` on, in row `y`.
struct OutlineRow {
  int y = 0;
  int x = 0;
  int width = 0;

  friend bool operator==(const OutlineRow&, const OutlineRow&) = default;
};

// The rows of a `width` × `height` window that lie inside `outline`, top to bottom: a pixel is
// inside when its centre is. A radius larger than half the inner side is taken as half of it.
std::vector<OutlineRow> outline_rows(int width, int height, const context::WindowOutline& outline);

// The same rows as a region, for the window's shape; the caller destroys it.
cairo_region_t* outline_region(int width, int height, const context::WindowOutline& outline);

}  // namespace vantorix::app::desktop
