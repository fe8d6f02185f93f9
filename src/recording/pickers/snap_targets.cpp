/*
 * Filters the capture service's window list down to frames worth snapping to, keeping the
 * service's order and stopping as soon as the cap is reached.
 */
#include "recording/pickers/snap_targets.h"

namespace vantorix::recording {
namespace {

constexpr double kMinTargetWidth = 80;
constexpr double kMinTargetHeight = 60;

}  // namespace

std::vector<platform::Rect> snap_targets(platform::ScreenCapture& capture) {
  auto content = capture.shareable_content();
  if (!content) return {};
  const std::int32_t own_process = capture.own_process_id();
  std::vector<platform::Rect> targets;
  for (const platform::WindowInfo& window : content->windows) {
    if (!window.is_on_screen || window.layer != 0) continue;
    if (window.owner && window.owner->process_id == own_process) continue;
    // The negated comparisons also drop a frame whose width or height is NaN.
    if (!(window.frame.width >= kMinTargetWidth) || !(window.frame.height >= kMinTargetHeight)) continue;
    targets.push_back(window.frame);
    if (targets.size() == kMaxSnapTargets) break;
  }
  return targets;
}

}  // namespace vantorix::recording
