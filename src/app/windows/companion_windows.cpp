/*
 * Describes, opens and closes the camera preview and the window picker. The config functions only
 * fill in a WindowConfig; the functions that open a window pass it to the application's windows
 * and put a sentence of their own before a creation error. The two differ when their window is
 * already open: the preview is kept and told its device by an event, while the picker is destroyed
 * and built anew.
 */
#include "app/windows/companion_windows.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "common/json/value.h"
#include "platform/form_encoding.h"

#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kCameraPreviewFailed = "Could not show the camera preview: ";
constexpr std::string_view kWindowPickerFailed = "Could not open the window picker: ";

constexpr double kCameraPreviewSide = 220;
constexpr double kCameraPreviewRightMargin = 48;
constexpr double kCameraPreviewBottomMargin = 220;
// The page's camera circle with its ring, centred in the window.
constexpr double kCameraCircleSide = 208;

// The sentences end in a colon and a space, so the error's own text follows directly.
common::AppError failed(std::string_view sentence, const common::AppError& error) {
  return common::AppError::message(std::string(sentence) + error.display());
}

}  // namespace

context::WindowConfig camera_preview_config(std::optional<std::string_view> device_id,
                                            const platform::Rect& main_display) {
  context::WindowConfig config;
  config.label = std::string(kCameraPreviewWindow);
  // No device leaves the value after `device=` empty. Encoding keeps a character such as `&` in an
  // id from ending the value early.
  config.fragment = "camera-preview?device=" + platform::form_encode(device_id.value_or(""));
  config.title = "Camera";
  config.width = kCameraPreviewSide;
  config.height = kCameraPreviewSide;
  // For a 1440 × 900 display at the origin, x = 1440 - 220 - 48 = 1172 and y = 900 - 220 - 220 =
  // 460. The display's own x and y are added because it may start elsewhere in global points.
  config.x = main_display.x + main_display.width - kCameraPreviewSide - kCameraPreviewRightMargin;
  config.y = main_display.y + main_display.height - kCameraPreviewSide - kCameraPreviewBottomMargin;
  config.visible = true;
  config.resizable = false;
  config.decorations = false;
  config.transparent = true;
  // The inset is (220 - 208) / 2 = 6 points on each side; the radius, 208 / 2 = 104, is half the
  // outlined side, which makes the outline a circle.
  config.opaque_outline = context::WindowOutline{.inset = (kCameraPreviewSide - kCameraCircleSide) / 2,
                                                 .corner_radius = kCameraCircleSide / 2};
  config.always_on_top = true;
  config.focus = false;
  config.visible_on_all_workspaces = true;
  config.shadow = false;
  return config;
}

// Sets no x or y, unlike the preview, which is tied to a corner of the display.
context::WindowConfig window_picker_config() {
  context::WindowConfig config;
  config.label = std::string(kWindowPickerWindow);
  config.fragment = "window-picker";
  config.title = "Choose a window to record";
  config.width = 960;
  config.height = 660;
  config.min_width = 640;
  config.min_height = 420;
  config.visible = true;
  config.always_on_top = true;
  config.focus = true;
  return config;
}

common::Result<void> show_camera_preview(Application& app, std::optional<std::string> device_id) {
  Windows& windows = app.windows();
  // Bounds and address matter only for a new window; an open preview is not moved or reloaded.
  if (!windows.exists(kCameraPreviewWindow)) {
    auto created = windows.create(camera_preview_config(device_id, main_display_bounds(app)));
    if (!created) return failed(kCameraPreviewFailed, created.error());
    return {};
  }
  // The open preview takes every later device from the event, not from its address.
  app.events().emit(kCameraDeviceEvent, device_id ? common::json::Value(*device_id) : common::json::Value());
  (void)windows.show(kCameraPreviewWindow);
  // Success even when showing the open preview failed: only creation reports an error.
  return {};
}

void hide_camera_preview(Application& app) {
  // Without a preview this does nothing, so it may be called at any time and repeatedly.
  if (app.windows().exists(kCameraPreviewWindow)) (void)app.windows().destroy(kCameraPreviewWindow);
}

common::Result<void> open_window_picker(Application& app) {
  Windows& windows = app.windows();
  // Destroying first means a fresh page each time. A failure here is dropped, so the error a
  // caller sees comes from the creation below.
  if (windows.exists(kWindowPickerWindow)) (void)windows.destroy(kWindowPickerWindow);
  if (auto created = windows.create(window_picker_config()); !created)
    return failed(kWindowPickerFailed, created.error());
  return {};
}

}  // namespace vantorix::app
