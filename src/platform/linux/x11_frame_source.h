#pragma once

#include "common/result.h"
#include "platform/linux/bgra_frame.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_grabber.h"
#include "platform/linux/x11_window_exclusion.h"
#include "platform/screen_capture.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace vantorix::platform::linux {

// What is drawn over the captured content.
struct Overlays {
  bool has_cursor = false;
  bool has_click_marks = false;  // a disc under the pointer while the left or right button is held
};

// The frames of one content filter: a rectangle of the root window for a display (or a part of
// it) without the windows the filter leaves out, or one window's own picture through Composite,
// whatever covers it. The pointer is drawn in when asked for.
// Thread rule: one thread at a time; the connection must outlive the source.
class X11FrameSource {
 public:
  // Fails when the display or window is gone, or a window is asked for on a server without
  // Composite. `source_rect` is in points from the display's top-left corner.
  static common::Result<X11FrameSource> create(const X11Connection& connection, const ContentFilter& filter,
                                               const std::optional<Rect>& source_rect);
  X11FrameSource(X11FrameSource&&) noexcept;
  X11FrameSource& operator=(X11FrameSource&&) noexcept;
  X11FrameSource(const X11FrameSource&) = delete;
  X11FrameSource& operator=(const X11FrameSource&) = delete;
  ~X11FrameSource();

  // A frame valid until the next grab. A window that is unmapped at the moment gives an error;
  // the next grab may succeed again.
  common::Result<BgraFrame> grab(const Overlays& overlays);

  bool is_window() const { return window_ != XCB_WINDOW_NONE; }

 private:
  X11FrameSource(const X11Connection& connection, xcb_window_t window, std::int16_t x, std::int16_t y,
                 std::uint16_t width, std::uint16_t height);

  common::Result<BgraFrame> grab_window(std::int32_t& origin_x, std::int32_t& origin_y);

  const X11Connection* connection_;  // kept alive by the source's owner
  X11FrameGrabber grabber_;
  std::unique_ptr<X11WindowExclusion> exclusion_;  // for a display that leaves windows out
  xcb_window_t window_;  // XCB_WINDOW_NONE for a region of the root window
  std::int16_t x_;
  std::int16_t y_;
  std::uint16_t width_;
  std::uint16_t height_;
};

}  // namespace vantorix::platform::linux
