#pragma once

#include <cstdint>
#include <span>

namespace vantorix::app {

// The tray icon's image, a PNG carried in the executable: one colour on transparency, so that
// the desktop may tint it to suit its panel.
std::span<const std::uint8_t> tray_icon_png();

}  // namespace vantorix::app
