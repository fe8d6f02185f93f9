#pragma once

#include "platform/linux/bgra_frame.h"
#include "platform/linux/pixel_area.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_grabber.h"
#include "platform/screen_capture.h"

#include <sys/types.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantorix::platform::linux {

// Leaves the windows of some processes out of grabbed frames, as if they were not on screen: over
// each of them it paints what lies beneath, from the other windows' own pictures (Composite) on
// top of the desktop's wallpaper (the root's _XROOTPMAP_ID pixmap), or, without a wallpaper
// pixmap, of the desktop's plain colour as the screen shows it where no window covers it. Where
// none is known (a patterned bare desktop covered nowhere else, or no Composite) a window of this
// process stays in the picture and another process's is black. A top-level
// window counts as a process's when it or one of its children (a window manager's frame holds
// the client) carries that process id. An excepted window with an alpha channel (depth 32) is
// rebuilt the same way and then laid over what lies beneath by its alpha, as a compositing
// manager shows it: the server's own picture of the screen shows its clear parts black. Windows
// painted from their pictures are laid over by their alpha; shapes are not followed.
// Thread rule: one thread at a time; the connection must outlive the exclusion.
class X11WindowExclusion {
 public:
  X11WindowExclusion(const X11Connection& connection, DisplayContent content);
  X11WindowExclusion(const X11WindowExclusion&) = delete;
  X11WindowExclusion& operator=(const X11WindowExclusion&) = delete;
  ~X11WindowExclusion();

  // `frame` shows root pixels from (origin_x, origin_y) on.
  void apply(BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);

  // Where apply() paints, in root coordinates, when they are due to be painted again; else none.
  // What lies beneath the left-out windows may change without the root window showing any change,
  // so they are painted afresh each time the list is read (every 250 ms without
  // follow_window_changes(); with it, when a window beneath drew, and every second for the root
  // window itself). Their own drawing shows on the root window.
  std::vector<PixelArea> areas_to_repaint();
  // When the list of windows is next read; none when nothing but a change of windows makes it due.
  std::optional<std::chrono::steady_clock::time_point> next_refresh() const;

  // From now on the list is read again when top-level windows appear, go, move or change their
  // stacking, as the connection's events handed to note_event() tell, instead of every 250 ms
  // whatever happens; and the left-out windows are painted again when a window beneath them tells
  // of drawing (DAMAGE on those windows), or every second for what the root window itself shows
  // beneath them. The owner must then hand over every event the connection receives but its own.
  void follow_window_changes();
  void note_event(const xcb_generic_event_t& event);

 private:
  struct Area {
    std::int32_t x, y, width, height;
  };
  struct TopLevel {
    xcb_window_t id;
    Area area;  // in root coordinates, border included
    bool is_excluded;
    bool is_ours;  // left out, and of this process
    bool has_alpha;    // depth 32: its picture holds premultiplied alpha
    bool is_composed;  // kept (excepted), with an alpha channel: rebuilt over what lies beneath
  };
  // A left-out window, or a kept one laid over what lies beneath: its rectangle is painted anew.
  static bool is_repainted(const TopLevel& window) { return window.is_excluded || window.is_composed; }

  // True when the list was read afresh, or what lies beneath the left-out windows changed.
  bool refresh_if_stale();
  // The desktop's wallpaper pixmap, else its plain colour, read with the list of windows.
  void read_desktop_background();
  // The colour the screen shows where no window lies, when the desktop is one plain colour.
  std::optional<std::uint32_t> bare_desktop_colour();
  // Replaces the damage watches with one on every kept window that a left-out one covers.
  void watch_windows_beneath();
  // Paints over `hole`, the part of `left_out` inside the frame.
  void paint_beneath(const TopLevel& left_out, const Area& hole, BgraFrame frame, std::int32_t origin_x,
                     std::int32_t origin_y);
  // Copies `part` of the drawable into the frame, or lays it over the frame by its alpha.
  void paint_from(xcb_drawable_t drawable, const Area& drawable_area, const Area& part, bool has_alpha,
                  BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);

  const X11Connection* connection_;  // kept alive by the exclusion's owner
  DisplayContent content_;
  X11FrameGrabber grabber_;      // its own: the frame being repaired lives in the main grabber's memory
  std::vector<TopLevel> stack_;  // bottom to top
  std::optional<xcb_pixmap_t> wallpaper_;
  std::optional<std::uint32_t> desktop_colour_;  // a B, G, R, X pixel; only without a wallpaper
  std::chrono::steady_clock::time_point refreshed_at_{};
  bool is_redirected_ = false;
  bool follows_changes_ = false;
  bool is_stale_ = true;             // a change of windows was told since the list was read
  bool has_repainted_window_ = false;  // the list holds a window that is_repainted()
  bool is_beneath_changed_ = false;   // a window beneath a left-out one drew since it was painted
  std::optional<std::uint8_t> damage_notify_;  // the DAMAGE extension's notify event, when followed
  std::vector<xcb_damage_damage_t> beneath_damage_;
  xcb_atom_t pid_atom_ = XCB_ATOM_NONE;
  xcb_atom_t wallpaper_atom_ = XCB_ATOM_NONE;
  pid_t own_process_id_;
};

}  // namespace vantorix::platform::linux
