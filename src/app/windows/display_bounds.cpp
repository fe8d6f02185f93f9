#include "app/windows/display_bounds.h"

#include "app/startup/application.h"
#include "recording/capture_services.h"

#include <algorithm>
#include <optional>

namespace vantorix::app {
namespace {

std::optional<platform::Rect> capture_main_display(Application& app) {
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || services->capture == nullptr) return std::nullopt;
  const platform::DisplayLayout layout = services->capture->display_layout();
  if (!layout.main_display_id) return std::nullopt;
  auto main = std::ranges::find(layout.displays, *layout.main_display_id, &platform::DisplayInfo::id);
  if (main == layout.displays.end() || main->bounds.width <= 0 || main->bounds.height <= 0) return std::nullopt;
  return main->bounds;
}

}  // namespace

platform::Rect main_display_bounds(Application& app) {
  if (auto display = capture_main_display(app)) return *display;
  if (auto monitor = app.windows().primary_monitor(); monitor && monitor->scale_factor > 0) {
    const double scale = monitor->scale_factor;
    return {monitor->x / scale, monitor->y / scale, monitor->width / scale, monitor->height / scale};
  }
  return kFallbackDisplayBounds;
}

}  // namespace vantorix::app
