#pragma once

#include "platform/geometry.h"
#include "platform/screen_capture.h"

#include <cstddef>
#include <vector>

namespace vantorix::recording {

inline constexpr std::size_t kMaxSnapTargets = 64;

// The frames of the ordinary windows on screen that an area's edges snap to, in the service's
// order, at most 64: on screen, at the normal layer, at least 80 × 60 points, and not this
// process's own. A window without an owner counts. A content query that fails gives none.
// Blocks: call it on the blocking pool.
std::vector<platform::Rect> snap_targets(platform::ScreenCapture& capture);

}  // namespace vantorix::recording
