#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantorix::platform::linux {

// The integer setting `name` in the property that an XSETTINGS manager (the desktop's settings
// daemon) publishes, in either byte order; none when the property is malformed or holds no such
// integer.
std::optional<std::int32_t> xsettings_integer(std::span<const std::uint8_t> property, std::string_view name);

// The desktop's double-click time ("Net/DoubleClickTime") from the XSETTINGS manager of the
// screen; none when no manager runs or it gives no positive time.
std::optional<std::chrono::milliseconds> desktop_double_click_time(xcb_connection_t* connection, int screen_number);

}  // namespace vantorix::platform::linux
