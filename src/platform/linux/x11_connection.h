#pragma once

#include "common/result.h"
#include "platform/linux/xcb_handles.h"

#include <xcb/xcb.h>

#include <string>

namespace vantorix::platform::linux {

// One connection to the X server, its default screen and which of the extensions the capture
// uses the server offers. Each stream and each inventory opens its own, so a recording's requests
// never queue behind another caller's.
// Thread-safe as xcb is; the object itself is immutable after open().
class X11Connection {
 public:
  // `display_name` empty: the DISPLAY of the environment. Fails when the server cannot be reached
  // or its screen is not a 24- or 32-bit true-colour screen with 32-bit pixels.
  static common::Result<X11Connection> open(const std::string& display_name);

  xcb_connection_t* get() const { return connection_.get(); }
  const xcb_screen_t& screen() const { return *screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screen_number() const { return screen_number_; }

  bool has_randr() const { return has_randr_; }
  bool has_shm() const { return has_shm_; }
  bool has_xfixes() const { return has_xfixes_; }
  bool has_composite() const { return has_composite_; }
  bool has_damage() const { return has_damage_; }
  // Whether the server still answers; a dead connection stays dead.
  bool is_alive() const { return xcb_connection_has_error(get()) == 0; }

 private:
  X11Connection(ConnectionHandle connection, const xcb_screen_t* screen, int screen_number);

  ConnectionHandle connection_;
  const xcb_screen_t* screen_;  // part of the connection's setup data, which lives as long as it
  int screen_number_;
  bool has_randr_ = false;
  bool has_shm_ = false;
  bool has_xfixes_ = false;
  bool has_composite_ = false;
  bool has_damage_ = false;
};

}  // namespace vantorix::platform::linux
