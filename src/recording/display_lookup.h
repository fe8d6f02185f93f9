#pragma once

#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"

#include <cstdint>
#include <optional>

// The displays of a layout that the floating capture windows are placed on.
namespace vantorix::recording {

// The bounds of the display `id`; none when the layout has no such display.
std::optional<platform::Rect> display_bounds(const platform::DisplayLayout& layout, std::uint32_t id);

// The display the user is at: the one under the pointer among the active displays, else the
// main display; none when neither is in the layout.
std::optional<platform::DisplayInfo> display_in_use(const platform::DisplayLayout& layout, platform::Pointer& pointer);

}  // namespace vantorix::recording
