#include "platform/linux/x11_synthetic_input.h"

#include "platform/linux/xcb_handles.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantorix::platform::linux {
namespace {

using common::AppError;
using common::Result;

constexpr std::uint8_t kWheelUpButton = 4;
constexpr std::uint8_t kWheelDownButton = 5;

std::int16_t root_coordinate(double value) {
  constexpr double lowest = std::numeric_limits<std::int16_t>::min();
  constexpr double highest = std::numeric_limits<std::int16_t>::max();
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::round(value), lowest, highest));
}

// The server's answer to a checked request; an error as the user's detail.
Result<void> checked(xcb_connection_t* connection, xcb_void_cookie_t cookie, const char* what) {
  Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
  if (error) return AppError::message(std::string("the X server refused ") + what);
  return {};
}

}  // namespace

std::int32_t wheel_clicks(std::int32_t delta_pixels) {
  const std::int64_t size = std::abs(static_cast<std::int64_t>(delta_pixels));
  const auto clicks =
      static_cast<std::int32_t>(std::max<std::int64_t>(1, (size + kScrollPixelsPerClick / 2) / kScrollPixelsPerClick));
  return delta_pixels < 0 ? -clicks : clicks;
}

Result<void> X11SyntheticInput::warp_pointer(Point to) {
  auto connection = connection_.get();
  if (!connection) return AppError::message("the X server cannot be reached");
  xcb_connection_t* c = connection->get();
  return checked(c,
                 xcb_warp_pointer_checked(c, XCB_NONE, connection->root(), 0, 0, 0, 0, root_coordinate(to.x),
                                          root_coordinate(to.y)),
                 "to move the pointer");
}

Result<void> X11SyntheticInput::post_scroll(Point at, std::int32_t delta_pixels) {
  auto connection = connection_.get();
  if (!connection) return AppError::message("the X server cannot be reached");
  xcb_connection_t* c = connection->get();
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
  if (xtest == nullptr || xtest->present == 0) return AppError::message("the X server has no XTEST extension");
  // The wheel turns whatever window lies under the pointer, so the pointer goes there first.
  auto moved = checked(c,
                       xcb_test_fake_input_checked(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, connection->root(),
                                                   root_coordinate(at.x), root_coordinate(at.y), 0),
                       "to move the pointer");
  if (!moved) return moved;
  const std::int32_t clicks = wheel_clicks(delta_pixels);
  const std::uint8_t button = clicks < 0 ? kWheelDownButton : kWheelUpButton;
  xcb_void_cookie_t last{};
  for (std::int32_t i = 0; i < std::abs(clicks); ++i) {
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    last = xcb_test_fake_input_checked(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  return checked(c, last, "to turn the scroll wheel");
}

}  // namespace vantorix::platform::linux
