#pragma once

#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "platform/synthetic_input.h"
#include "screenshots/scroll/stitch_devices.h"
#include "settings/capture_source.h"

#include <functional>
#include <memory>
#include <stop_token>

namespace vantorix::screenshots {

// The platform services a scrolling capture reaches, and where its reports go.
struct ScrollCaptureServices {
  std::shared_ptr<platform::ScreenCapture> capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::SyntheticInput> input;
  // "scroll-capture-progress" to the control window; drops what cannot be delivered.
  std::function<void(const ScrollProgress&)> report;
};

// The stitching loop's devices on the desktop: stills of the source from one prepared still
// source, the pointer, the synthetic scroll wheel, and pauses that end early once `stop` is
// requested.
// Confined to the capture's thread; the services outlive it (it holds them).
class ScreenStitchDevices final : public StitchDevices {
 public:
  ScreenStitchDevices(settings::CaptureSource source, ScrollCaptureServices services, std::stop_token stop)
      : source_(std::move(source)), services_(std::move(services)), stop_(std::move(stop)) {}

  // Errors: those of resolving the source, unchanged, and "The screenshot failed: {}".
  common::Result<void> prepare_stills() override;
  // Errors: "The screenshot failed: {}".
  common::Result<platform::Image> grab_still() override;
  std::optional<platform::Point> pointer_position() override { return services_.pointer->position(); }
  void warp_pointer(platform::Point to) override;
  bool post_scroll(platform::Point at, std::int32_t delta) override;
  void sleep_for(std::chrono::milliseconds duration) override;
  void report(const ScrollProgress& progress) override { services_.report(progress); }

 private:
  settings::CaptureSource source_;
  ScrollCaptureServices services_;
  std::stop_token stop_;
  std::unique_ptr<platform::StillSource> stills_;
};

}  // namespace vantorix::screenshots
