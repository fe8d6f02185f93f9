#pragma once

#include "platform/geometry.h"
#include "platform/screen_capture.h"
#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dimming masks shown on every display while something is captured, leaving visible exactly
// what is captured.
namespace vantorix::screenshots {

inline constexpr std::string_view kRecordingMaskPrefix = "recording-mask-";
inline constexpr std::string_view kRecordingMaskTitle = "Recording";

// One mask window: its label, its page fragment (with the hole of an area on the area's display)
// and the display's bounds it covers, in global points.
struct MaskWindow {
  std::string label;
  std::string fragment;
  platform::Rect bounds;

  friend bool operator==(const MaskWindow&, const MaskWindow&) = default;
};

// The masks for a capture of `source`: none for a window; for a display, one on every other
// active display; for an area, one on every active display, the area's with a hole. Displays
// without a positive width and height, or missing from the layout, are skipped; the order is
// that of `active_ids`.
std::vector<MaskWindow> plan_mask_windows(const settings::CaptureSource& source, const platform::DisplayLayout& layout,
                                          const std::vector<std::uint32_t>& active_ids);

// "recording-mask", with "?hole=x,y,width,height" in points of the display when there is a hole,
// each number in its shortest decimal form (100, 80.5).
std::string mask_fragment(const std::optional<platform::Rect>& hole);

}  // namespace vantorix::screenshots
