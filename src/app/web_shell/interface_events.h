#pragma once

#include <array>
#include <string_view>

namespace vantorix::app::web_shell {

// The events that the interface's windows send one another through the core: the area pickers,
// the window picker, the countdown, the camera preview and the teleprompter. The core relays no
// other name from a window, so that no page can pass for the core ("desktop-link",
// "open-project", …). The interface declares the same list for its emit callers.
inline constexpr std::array<std::string_view, 14> kInterfaceEvents = {
    "area-confirm",      "area-cancel",         "area-resize",        "area-state",          "area-rect",
    "window-selected",   "countdown-value",     "countdown-shown",    "camera-record",       "camera-record-reply",
    "teleprompter-status", "teleprompter-save", "teleprompter-notice", "teleprompter-saved",
};

constexpr bool is_interface_event(std::string_view name) {
  for (std::string_view declared : kInterfaceEvents) {
    if (declared == name) return true;
  }
  return false;
}

}  // namespace vantorix::app::web_shell
