/*
 * Answers requests for keystrokes, clicks or synthetic input on Wayland with a refusal: asking to
 * listen or for trust logs the reason to stderr, while moving the pointer or scrolling logs
 * nothing and hands the reason back as an error.
 */
#include "platform/linux/wayland_input_refusals.h"

#include <cstdio>
#include <string>

namespace vantorix::platform::linux {

namespace {

void say_refused(std::string_view why) {
  // The view carries its own length and need not end in a null byte, so the precision bounds what
  // is printed.
  std::fprintf(stderr, "[input] %.*s\n", static_cast<int>(why.size()), why.data());
}

}  // namespace

void WaylandInputMonitoring::request_access() { say_refused(kNoWaylandInputListening); }

// Calls ready before returning, on the caller's own thread; the press handler is never called.
void WaylandKeyEvents::listen(std::stop_token, const std::function<void(bool)>& ready,
                              const std::function<void(const KeyPress&)>&) {
  say_refused(kNoWaylandInputListening);
  ready(false);
}

void WaylandKeyEvents::listen_input(std::stop_token, bool, const std::function<void(InputListening)>& ready,
                                    const InputHandlers&) {
  say_refused(kNoWaylandInputListening);
  ready(InputListening{.has_keys = false, .has_buttons = false, .refusal = std::string(kNoWaylandInputListening)});
}

bool WaylandSyntheticInput::request_trust() {
  say_refused(kNoWaylandSyntheticInput);
  return false;
}

common::Result<void> WaylandSyntheticInput::warp_pointer(Point) {
  return common::AppError::message(std::string(kNoWaylandSyntheticInput));
}

common::Result<void> WaylandSyntheticInput::post_scroll(Point, std::int32_t) {
  return common::AppError::message(std::string(kNoWaylandSyntheticInput));
}

}  // namespace vantorix::platform::linux
