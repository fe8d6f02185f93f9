#pragma once

#include "common/result.h"
#include "context/window_config.h"
#include "platform/geometry.h"

#include <optional>
#include <string_view>

// The recorder's companion windows that the window commands create: the camera preview and the
// window picker. Main thread only.
namespace vantorix::app {

class Application;

inline constexpr std::string_view kCameraPreviewWindow = "camera-preview";
inline constexpr std::string_view kWindowPickerWindow = "window-picker";
inline constexpr std::string_view kCameraDeviceEvent = "camera-device";

// The camera preview: 220 × 220 points, 48 points from the main display's right edge and 220
// above its bottom, undecorated, clear, above every workspace's windows, without the focus.
// The device id travels form-encoded in the address.
context::WindowConfig camera_preview_config(std::optional<std::string_view> device_id,
                                            const platform::Rect& main_display);
// The window picker: 960 × 660 points (at least 640 × 420), centred, above others, focused.
context::WindowConfig window_picker_config();

// Creates the camera preview on the main display; when it exists already, sends "camera-device"
// (the id, or null) to every window and shows it, its address unchanged. Fails with
// "Could not show the camera preview: {}".
common::Result<void> show_camera_preview(Application& app, std::optional<std::string> device_id);
// Destroys the preview, so that everything running in its page ends. Never fails.
void hide_camera_preview(Application& app);
// Replaces any open picker with a new one. Fails with "Could not open the window picker: {}".
common::Result<void> open_window_picker(Application& app);

}  // namespace vantorix::app
