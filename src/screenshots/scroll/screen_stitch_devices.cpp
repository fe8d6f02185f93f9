#include "screenshots/scroll/screen_stitch_devices.h"

#include "common/stoppable_wait.h"
#include "screenshots/capture/screenshot_capture.h"

#include <string>

namespace vantorix::screenshots {

common::Result<void> ScreenStitchDevices::prepare_stills() {
  auto still = resolve_still(*services_.capture, *services_.pointer, source_);
  if (!still) return still.error();
  auto stills = services_.capture->prepare_still_source(still->filter, still->settings);
  if (!stills) return common::AppError::message(std::string(kScreenshotFailed) + stills.error().display());
  stills_ = *std::move(stills);
  return {};
}

common::Result<platform::Image> ScreenStitchDevices::grab_still() {
  auto image = stills_->capture_still();
  if (!image) return common::AppError::message(std::string(kScreenshotFailed) + image.error().display());
  return image;
}

// A pointer that cannot be moved is no reason to stop: the scroll goes to the area's centre all
// the same on desktops that place it there, and the next pass tries again.
void ScreenStitchDevices::warp_pointer(platform::Point to) { (void)services_.input->warp_pointer(to); }

bool ScreenStitchDevices::post_scroll(platform::Point at, std::int32_t delta) {
  return services_.input->post_scroll(at, delta).has_value();
}

void ScreenStitchDevices::sleep_for(std::chrono::milliseconds duration) {
  common::wait_until_stop_or(stop_, std::chrono::steady_clock::now() + duration);
}

}  // namespace vantorix::screenshots
