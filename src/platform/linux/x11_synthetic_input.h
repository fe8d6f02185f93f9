#pragma once

#include "platform/linux/x11_lazy_connection.h"
#include "platform/synthetic_input.h"

#include <cstdint>
#include <string>

namespace vantorix::platform::linux {

// How far one click of the scroll wheel moves content in the common toolkits: about three lines.
inline constexpr std::int32_t kScrollPixelsPerClick = 50;

// The number of wheel clicks that come nearest to `delta_pixels`, at least one; its sign is the
// delta's.
std::int32_t wheel_clicks(std::int32_t delta_pixels);

// Input posted to an X11 desktop through the XTEST extension: the pointer moved there, and
// presses and releases of buttons 4 (wheel up) and 5 (wheel down). X11 asks no permission of a
// client that posts input, so this process is always trusted.
// Thread-safe.
class X11SyntheticInput final : public SyntheticInput {
 public:
  explicit X11SyntheticInput(std::string display_name = {}) : connection_(std::move(display_name)) {}

  bool is_trusted() override { return true; }
  bool request_trust() override { return true; }
  common::Result<void> warp_pointer(Point to) override;
  common::Result<void> post_scroll(Point at, std::int32_t delta_pixels) override;

 private:
  X11LazyConnection connection_;
};

}  // namespace vantorix::platform::linux
