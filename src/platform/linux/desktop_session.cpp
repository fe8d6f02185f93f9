/*
 * Decides whether the screen has to be captured through the desktop portal. The overload with four
 * arguments is the pure rule; the one without gathers its facts from the environment and, only
 * when both displays are named, from a short X connection.
 */
#include "platform/linux/desktop_session.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vantorix::platform::linux {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

bool needs_desktop_portal(std::string_view wayland_display, std::string_view x_display, bool x_answers,
                          bool is_xwayland) {
  if (wayland_display.empty()) return false;
  return x_display.empty() || !x_answers || is_xwayland;
}

bool needs_desktop_portal() {
  const std::string_view wayland_display = environment("WAYLAND_DISPLAY");
  const std::string_view x_display = environment("DISPLAY");
  // One missing name already settles the answer, so no connection is opened and the two false
  // flags have no influence.
  if (wayland_display.empty() || x_display.empty())
    return needs_desktop_portal(wayland_display, x_display, false, false);
  // xcb_connect gives an object even when it fails; the error state tells, and it has to be
  // disconnected either way.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  bool is_xwayland = false;
  if (answers) {
    constexpr const char* kXwayland = "XWAYLAND";
    auto cookie = xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(kXwayland)), kXwayland);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    is_xwayland = reply != nullptr && reply->present != 0;
    std::free(reply);
  }
  xcb_disconnect(connection);
  return needs_desktop_portal(wayland_display, x_display, answers, is_xwayland);
}

}  // namespace vantorix::platform::linux
