#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Turning what the user chose to capture into what the capture service needs: a content filter,
// an output size in pixels and, for an area, the part of the display.
namespace vantorix::recording {

inline constexpr std::string_view kNoDisplayToRecord = "No display to record";
inline constexpr std::string_view kWindowNoLongerOpen = "That window is no longer open. Choose it again.";
// The title of the camera preview, the one window of ours that quick recordings keep visible.
inline constexpr std::string_view kCameraWindowTitle = "Camera";
// The smallest side of an area given in points, in points.
inline constexpr double kMinimumAreaSide = 16;

struct ResolvedSource {
  std::optional<platform::Rect> source_rect;  // points from the display's top-left corner; areas only
  platform::ContentFilter filter;
  // The captured rectangle in global points; the cursor log counts positions in it.
  platform::Rect region;
  // The display of a display or area source; for a window the main display (else the first).
  platform::DisplayInfo display;
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;
  bool is_single_window = false;
};

// v rounded to the nearest whole number, halves away from zero.
double round_half_away(double value);
// The whole number with its lowest bit cleared (3 → 2).
std::uint32_t even(std::uint32_t value);
// even(clamp(round(points × scale), 2, 4294967295)).
std::uint32_t pixels_from_points(double points, double scale);

// Resolves a source; with none, a display source of `display_id`, else of the display under the
// pointer, else of the main display. Windows of this process are left out of display and area
// captures, except the camera preview in a quick recording. Errors are the user's sentences:
// the content query's, "No display to record", "That window is no longer open. Choose it again.",
// "Could not set up capture: {}" and "Could not set up window capture: {}".
// Blocks: call it on the blocking pool.
common::Result<ResolvedSource> resolve_capture_source(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                      const std::optional<settings::CaptureSource>& source,
                                                      std::optional<std::uint32_t> display_id, bool quick);

}  // namespace vantorix::recording
