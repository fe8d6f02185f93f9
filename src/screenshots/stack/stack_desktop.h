#pragma once

#include "common/result.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "screenshots/stack/stack_placement.h"
#include "settings/capture_stack_changed.h"

#include <functional>

namespace vantorix::screenshots {

// What the capture stack needs of the desktop shell: the displays and the pointer, its window
// "capture-stack", the main thread on which that window lives, and its two events.
class StackDesktop {
 public:
  virtual ~StackDesktop() = default;

  // Thread-safe.
  virtual platform::ScreenCapture& capture() = 0;
  virtual platform::Pointer& pointer() = 0;
  virtual bool is_main_thread() const = 0;
  // Runs the work on the main thread after everything posted before it, with a desktop that is
  // valid there: the caller and its own desktop may be gone by then.
  virtual void post_main(std::function<void(StackDesktop&)> work) = 0;
  // "capture-stack-changed" to the window "capture-stack" alone; nobody hears it without one.
  virtual void emit_stack_changed(const settings::CaptureStackChanged& view) = 0;
  // "recent-captures-changed" with a null payload to every window.
  virtual void emit_recent_captures_changed() = 0;

  // Main thread only. The failures of placing, raising and destroying are the shell's to log.
  virtual bool window_exists() = 0;
  // Creates the window at `frame`; fails with the shell's text.
  virtual common::Result<void> create_window(const StackWindowFrame& frame) = 0;
  virtual void place_window(const StackWindowFrame& frame) = 0;
  // Brings the window to the front without taking the focus from anyone.
  virtual void order_window_front() = 0;
  virtual void destroy_window() = 0;
};

}  // namespace vantorix::screenshots
