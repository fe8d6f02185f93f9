#pragma once

#include "platform/linux/bgra_frame.h"
#include "platform/linux/pixel_area.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_grabber.h"
#include "platform/screen_capture.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace vantorix::platform::linux {

// Leaves the windows of some processes out of grabbed frames, as if they were not on screen: over
// each of them it paints what lies beneath, from the other windows' own pictures (Composite) on
// top of the desktop's wallpaper (the root's _XROOTPMAP_ID pixmap, else black). A top-level
// window counts as a process's when it or one of its children (a window manager's frame holds
// the client) carries that process id. Windows are painted as opaque rectangles; shapes and
// translucency are not followed.
// Thread rule: one thread at a time; the connection must outlive the exclusion.
class X11WindowExclusion {
 public:
  X11WindowExclusion(const X11Connection& connection, DisplayContent content);
  X11WindowExclusion(const X11WindowExclusion&) = delete;
  X11WindowExclusion& operator=(const X11WindowExclusion&) = delete;
  ~X11WindowExclusion();

  // `frame` shows root pixels from (origin_x, origin_y) on.
  void apply(BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);

  // Where apply() paints, in root coordinates. What it paints there may change without the
  // root window showing any change, so these areas are painted afresh on every frame.
  std::vector<PixelArea> excluded_areas();

 private:
  struct Area {
    std::int32_t x, y, width, height;
  };
  struct TopLevel {
    xcb_window_t id;
    Area area;  // in root coordinates, border included
    bool is_excluded;
  };

  void refresh_if_stale();
  void paint_beneath(const Area& hole, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);
  void paint_from(xcb_drawable_t drawable, const Area& drawable_area, const Area& part, BgraFrame frame,
                  std::int32_t origin_x, std::int32_t origin_y);

  const X11Connection* connection_;  // kept alive by the exclusion's owner
  DisplayContent content_;
  X11FrameGrabber grabber_;      // its own: the frame being repaired lives in the main grabber's memory
  std::vector<TopLevel> stack_;  // bottom to top
  std::chrono::steady_clock::time_point refreshed_at_{};
  bool is_redirected_ = false;
};

}  // namespace vantorix::platform::linux
