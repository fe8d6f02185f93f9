#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "screenshots/scroll/scroll_progress.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace vantorix::screenshots {

// What the scrolling capture's thread reaches of the desktop: the stills of its source, the
// pointer, the scroll wheel, the clock and its control window.
// Confined to the capture's thread.
class StitchDevices {
 public:
  virtual ~StitchDevices() = default;

  // Sets up the stills of the source once; fails with the sentence of the still capture.
  virtual common::Result<void> prepare_stills() = 0;
  // One still, RGBA with rows of width × 4 bytes, the same size for every still of a preparation.
  virtual common::Result<platform::Image> grab_still() = 0;
  virtual std::optional<platform::Point> pointer_position() = 0;
  // Moves the pointer without an event.
  virtual void warp_pointer(platform::Point to) = 0;
  // A vertical scroll of `delta` pixels at `at`; false when the event could not be made.
  virtual bool post_scroll(platform::Point at, std::int32_t delta) = 0;
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
  // "scroll-capture-progress" to the control window; a report that cannot be delivered is dropped.
  virtual void report(const ScrollProgress& progress) = 0;
};

}  // namespace vantorix::screenshots
