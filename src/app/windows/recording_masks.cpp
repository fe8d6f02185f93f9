/*
 * Puts click-through mask windows on the displays for one capture source and lifts the
 * application's own floating windows over them. Opening first closes earlier masks, which frees
 * their labels, since Windows::create refuses a label in use. The plan is then made from the
 * display layout and the active display ids, each mask is created, and the recorder bar is raised
 * last.
 */
#include "app/windows/recording_masks.h"

#include "app/startup/application.h"
#include "app/windows/companion_windows.h"
#include "app/windows/floating_window.h"
#include "app/windows/teleprompter_window.h"
#include "app/windows/window_operations.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"
#include "screenshots/masks/mask_windows.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app {
namespace {

// Raising also shows the window, so a caller must check first when a hidden window has to stay
// hidden.
void raise_above_masks(Windows& windows, std::string_view label) {
  if (!windows.exists(label)) return;
  (void)windows.set_always_on_top(label, true);
  (void)windows.show(label);
}

}  // namespace

void close_recording_masks(Windows& windows) {
  // The labels are copied first: destroying a window changes the list.
  for (const std::string& label : windows.labels()) {
    if (label.starts_with(screenshots::kRecordingMaskPrefix)) (void)windows.destroy(label);
  }
}

void open_recording_masks(Application& app, const settings::CaptureSource& source) {
  Windows& windows = app.windows();
  // Comes before the early returns, so old masks go even when there is no capture service or the
  // new plan is empty.
  close_recording_masks(windows);
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || !services->capture) return;
  const auto masks = screenshots::plan_mask_windows(source, services->capture->display_layout(),
                                                    recording::active_display_ids(*services->capture));
  // With nothing to mask, the floating windows are neither raised nor shown.
  if (masks.empty()) return;
  for (const screenshots::MaskWindow& mask : masks) {
    auto config = floating_window(mask.label, mask.fragment, screenshots::kRecordingMaskTitle, mask.bounds.x,
                                  mask.bounds.y, mask.bounds.width, mask.bounds.height);
    config.focus = false;
    config.ignores_mouse = true;
    // A display that cannot be dimmed still shows what it shows; the capture goes on.
    (void)windows.create(std::move(config));
  }
  // The application's own floating windows stay above the masks.
  raise_above_masks(windows, kCameraPreviewWindow);
  // The visibility test keeps a hidden teleprompter from popping up.
  if (const WindowRecord* teleprompter = windows.find_record(kTeleprompterWindow);
      teleprompter != nullptr && teleprompter->config.visible) {
    raise_above_masks(windows, kTeleprompterWindow);
  }
  raise_above_masks(windows, kRecorderWindow);
}

}  // namespace vantorix::app
