#pragma once

#include "platform/linux/pixel_area.h"
#include "platform/linux/x11_connection.h"

#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantorix::platform::linux {

// Which parts of the root window were drawn to, as the DAMAGE extension reports them: every
// window's drawing shows there, since windows are drawn onto the root.
// Thread rule: one thread at a time; the connection must outlive the tracker.
class X11DamageTracker {
 public:
  // None when the server lacks DAMAGE 1.1, a compositing manager runs, or the tracker cannot be
  // set up.
  static std::unique_ptr<X11DamageTracker> create(const X11Connection& connection);
  // Reached only through create().
  X11DamageTracker(const X11Connection& connection, xcb_damage_damage_t damage, xcb_xfixes_region_t region,
                   std::uint8_t notify_event);
  X11DamageTracker(const X11DamageTracker&) = delete;
  X11DamageTracker& operator=(const X11DamageTracker&) = delete;
  ~X11DamageTracker();

  // The areas drawn to since the tracker was made or last asked, in root coordinates, and forgets
  // them. None when the server did not answer: then anything may have changed. Asks the server
  // only after it said that something was drawn, so a still screen costs no requests.
  std::optional<std::vector<PixelArea>> take_changes();
  // Whether the server said something was drawn since the last take_changes(), from the events
  // that arrived so far; no request is sent.
  bool has_notice();
  // Events other than its own notices that arrive on the connection go to `sink` from now on
  // (without one they are dropped).
  void forward_other_events(std::function<void(const xcb_generic_event_t&)> sink) { sink_ = std::move(sink); }

 private:
  const X11Connection* connection_;  // kept alive by the tracker's owner
  xcb_damage_damage_t damage_;
  xcb_xfixes_region_t region_;  // receives the damage on each question
  std::uint8_t notify_event_;   // the extension's DamageNotify event code
  bool is_damaged_ = true;      // a notice came since the last question (at first: ask once)
  std::function<void(const xcb_generic_event_t&)> sink_;

  // Reads the events that arrived; notes a DamageNotify among them.
  void read_notices();
};

}  // namespace vantorix::platform::linux
