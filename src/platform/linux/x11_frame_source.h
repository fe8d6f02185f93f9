#pragma once

#include "common/result.h"
#include "platform/linux/bgra_frame.h"
#include "platform/linux/cursor_overlay.h"
#include "platform/linux/pixel_area.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_damage_tracker.h"
#include "platform/linux/x11_frame_grabber.h"
#include "platform/linux/x11_window_exclusion.h"
#include "platform/screen_capture.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vantorix::platform::linux {

// What is drawn over the captured content.
struct Overlays {
  bool has_cursor = false;
  bool has_click_marks = false;  // a disc under the pointer while the left or right button is held
};

// The frames of one content filter: a rectangle of the root window for a display (or a part of
// it) without the windows the filter leaves out, or one window's own picture through Composite,
// whatever covers it. The pointer is drawn in when asked for. A display area can also be grabbed
// as the parts that changed since its previous grab, which DAMAGE tells on the root window.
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
  // For a display area: what changed since the previous grab_changes(), overlays included. The
  // first grab, and any the server cannot tell the changes for, is a whole frame, as is one where
  // most of the area changed. Parts are valid until the next grab. A window gives whole frames.
  common::Result<FrameChanges> grab_changes(const Overlays& overlays);

  // For a display area whose changes the server reports: blocks until something was drawn since
  // the last grab_changes(), the left-out windows are due to be looked at again, or
  // `wake_descriptor` becomes readable (then false). Returns at once when every frame is grabbed
  // anyway (no reports, overlays to draw, a window).
  bool wait_until_drawn(const Overlays& overlays, int wake_descriptor);

  // From now on, whole frames of grab_changes() are grabbed into memory the caller may keep
  // (when the server shares memory and a kept segment is free): take_kept_memory() then gives it.
  void keep_whole_frames() { keeps_whole_frames_ = true; }
  // The memory of the last whole frame of grab_changes() when it may be kept, once; none when it
  // was not grabbed so.
  std::shared_ptr<std::uint8_t> take_kept_memory() { return std::move(kept_memory_); }
  bool has_kept_memory() const { return kept_memory_ != nullptr; }

  bool is_window() const { return window_ != XCB_WINDOW_NONE; }
  // Whether every frame has this size: a display area of exactly that many pixels.
  bool has_frame_size(std::uint32_t width, std::uint32_t height) const {
    return !is_window() && width_ == width && height_ == height;
  }

 private:
  X11FrameSource(const X11Connection& connection, xcb_window_t window, std::int16_t x, std::int16_t y,
                 std::uint16_t width, std::uint16_t height);

  // The pointer as the overlays need it, read once a frame.
  struct Pointer {
    std::optional<CursorImage> cursor;
    std::optional<PointerPress> press;
  };

  common::Result<BgraFrame> grab_window(std::int32_t& origin_x, std::int32_t& origin_y);
  Pointer read_pointer(const Overlays& overlays) const;
  // Leaves the excluded windows out of `frame` and draws the overlays over it.
  void finish(BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y, const Pointer& pointer);
  // The parts of the area to grab afresh, in frame coordinates; none when the server cannot tell.
  std::optional<std::vector<PixelArea>> changed_parts(const Pointer& pointer);

  const X11Connection* connection_;  // kept alive by the source's owner
  X11FrameGrabber grabber_;
  std::unique_ptr<X11WindowExclusion> exclusion_;  // for a display that leaves windows out
  xcb_window_t window_;                            // XCB_WINDOW_NONE for a region of the root window
  std::int16_t x_;
  std::int16_t y_;
  std::uint16_t width_;
  std::uint16_t height_;
  // Set by the first grab_changes(), which grabs the whole area; none on a server without DAMAGE.
  std::unique_ptr<X11DamageTracker> damage_;
  bool has_grabbed_whole_ = false;
  // Where the overlays were drawn in the previous grab_changes(), in frame coordinates.
  std::vector<PixelArea> overlay_areas_;
  std::uint32_t cursor_serial_ = 0;
  bool keeps_whole_frames_ = false;
  std::shared_ptr<std::uint8_t> kept_memory_;
};

}  // namespace vantorix::platform::linux
