#include "platform/linux/x11_pointer.h"

#include <utility>

namespace vantorix::platform::linux {

X11Pointer::X11Pointer(std::string display_name) : connection_(std::move(display_name)) {}

std::optional<X11Pointer::State> X11Pointer::query() {
  std::shared_ptr<const X11Connection> connection = connection_.get();
  if (!connection) return std::nullopt;
  xcb_connection_t* c = connection->get();
  auto answer = reply(xcb_query_pointer_reply, c, xcb_query_pointer(c, connection->root()));
  if (!answer) return std::nullopt;
  return State{.position = answer->same_screen ? std::optional<Point>(Point{static_cast<double>(answer->root_x),
                                                                            static_cast<double>(answer->root_y)})
                                               : std::nullopt,
               .buttons = {.is_left_down = (answer->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0,
                           .is_right_down = (answer->mask & XCB_KEY_BUT_MASK_BUTTON_3) != 0}};
}

std::optional<Point> X11Pointer::position() {
  auto state = query();
  return state ? state->position : std::nullopt;
}

PointerButtons X11Pointer::buttons() {
  auto state = query();
  return state ? state->buttons : PointerButtons{};
}

}  // namespace vantorix::platform::linux
