#pragma once

#include "common/result.h"
#include "platform/geometry.h"

#include <cstdint>

namespace vantorix::platform {

// Input made up by the application, as though the user gave it: the pointer moved and the scroll
// wheel turned. Positions are global points.
// Thread-safe: a scrolling capture's thread posts while commands ask whether it may.
class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;

  // Whether the desktop lets this process post input to other applications, asked without
  // prompting anyone.
  virtual bool is_trusted() = 0;
  // The same, asking the user with the desktop's own prompt where it has one; the answer after it.
  virtual bool request_trust() = 0;

  // Moves the pointer to `to` at once. Fails with the desktop's reason.
  virtual common::Result<void> warp_pointer(Point to) = 0;
  // Turns the vertical scroll wheel over `at` by `delta_pixels`: negative towards the end of the
  // content, positive towards its start. A desktop that scrolls in whole clicks turns it by the
  // nearest number of clicks, at least one. Fails with the desktop's reason; nothing is posted then.
  virtual common::Result<void> post_scroll(Point at, std::int32_t delta_pixels) = 0;
};

}  // namespace vantorix::platform
