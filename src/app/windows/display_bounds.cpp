/*
 * Finds the main display's rectangle by trying sources in order of preference. An empty result
 * from the capture layout is what sends main_display_bounds on to the primary monitor, and then to
 * the fixed fallback.
 */
#include "app/windows/display_bounds.h"

#include "app/startup/application.h"
#include "recording/capture_services.h"

#include <algorithm>

namespace vantorix::app {

std::optional<platform::Rect> layout_main_display_bounds(Application& app) {
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || services->capture == nullptr) return std::nullopt;
  const platform::DisplayLayout layout = services->capture->display_layout();
  if (!layout.main_display_id) return std::nullopt;
  auto main = std::ranges::find(layout.displays, *layout.main_display_id, &platform::DisplayInfo::id);
  // The main id may match no listed display; that and an empty rectangle both count as no answer.
  if (main == layout.displays.end() || main->bounds.width <= 0 || main->bounds.height <= 0) return std::nullopt;
  return main->bounds;
}

platform::Rect main_display_bounds(Application& app) {
  if (auto display = layout_main_display_bounds(app)) return *display;
  // The scale is a divisor, so it must be above zero. At scale 2, a width of 2880 pixels becomes
  // 1440 points.
  if (auto monitor = app.windows().primary_monitor(); monitor && monitor->scale_factor > 0) {
    const double scale = monitor->scale_factor;
    return {monitor->x / scale, monitor->y / scale, monitor->width / scale, monitor->height / scale};
  }
  return kFallbackDisplayBounds;
}

}  // namespace vantorix::app
