#include "app/windows/countdown_window.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "app/windows/floating_window.h"
#include "app/windows/window_operations.h"
#include "recording/capture_services.h"
#include "recording/companion_window_geometry.h"

#include <optional>
#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kCountdownTitle = "Countdown";
// The page's disc with its ring, centred in the window.
constexpr double kCountdownDiscSide = 184;

platform::Rect countdown_target(Application& app, const std::optional<settings::CaptureSource>& source) {
  const platform::Rect main_display = main_display_bounds(app);
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || !services->capture || !services->pointer) return main_display;
  return recording::countdown_target(source, services->capture->display_layout(), *services->pointer, main_display);
}

}  // namespace

common::Result<void> show_countdown(Application& app, const std::optional<settings::CaptureSource>& source,
                                    std::uint32_t seconds) {
  close_countdown_window(app);
  std::optional<platform::Rect> bar;
  if (app.windows().exists(kRecorderWindow) && app.windows().find_record(kRecorderWindow)->config.visible) {
    if (auto shown = app.windows().frame(kRecorderWindow)) {
      bar = platform::Rect{shown->x, shown->y, shown->width, shown->height};
    }
  }
  const platform::Rect frame = recording::countdown_frame(countdown_target(app, source), bar);
  // The first number rides in the address, as its first event may come before the page listens.
  auto config = floating_window(kCountdownWindow, "countdown?n=" + std::to_string(seconds), kCountdownTitle, frame.x,
                                frame.y, frame.width, frame.height);
  config.focus = false;
  config.opaque_outline =
      context::WindowOutline{.inset = (frame.width - kCountdownDiscSide) / 2, .corner_radius = kCountdownDiscSide / 2};
  if (auto created = app.windows().create(std::move(config)); !created) {
    return common::AppError::message(std::string(kCouldNotShowCountdown) + created.error().display());
  }
  // A countdown that catches clicks is only a nuisance, never a failure.
  (void)app.windows().set_ignores_mouse(kCountdownWindow, true);
  return {};
}

void close_countdown_window(Application& app) {
  // Gone already is as good as closed.
  if (app.windows().exists(kCountdownWindow)) (void)app.windows().destroy(kCountdownWindow);
}

}  // namespace vantorix::app
