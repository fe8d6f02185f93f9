/*
 * Opens a connection to an X server, refuses a screen whose pixels the capture could not read, and
 * records which extensions are recent enough to use. open() connects, finds the screen the display
 * name chose and checks its pixel layout; only then does the constructor send the version queries,
 * so a refused screen costs none of them. An extension version that is too old does not fail
 * open(): its flag just stays false.
 */
#include "platform/linux/x11_connection.h"

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

// Counts number down along the screens: for 1, the first pass lowers it to 0 and the second
// returns that screen. Null when the setup lists too few.
const xcb_screen_t* nth_screen(xcb_connection_t* connection, int number) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; it.rem > 0; --number, xcb_screen_next(&it)) {
    if (number == 0) return it.data;
  }
  return nullptr;
}

// Frames are copied as 32-bit pixels in memory order B, G, R, X; other layouts are not read.
bool has_32_bit_pixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
  if (screen.root_depth != 24 && screen.root_depth != 32) return false;
  auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection));
  for (; formats.rem > 0; xcb_format_next(&formats)) {
    // Depth 24 can be stored in 24 or 32 bits a pixel, so the depth alone does not settle it; the
    // format listed for the root's depth decides.
    if (formats.data->depth == screen.root_depth) return formats.data->bits_per_pixel == 32;
  }
  return false;
}

std::string shown_name(const std::string& display_name) {
  if (!display_name.empty()) return display_name;
  const char* from_environment = std::getenv("DISPLAY");
  return from_environment ? from_environment : "";
}

}  // namespace

X11Connection::X11Connection(ConnectionHandle connection, const xcb_screen_t* screen, int screen_number)
    : connection_(std::move(connection)), screen_(screen), screen_number_(screen_number) {
  // Read from the member, since the parameter of nearly the same name was moved from and is empty
  // by now.
  xcb_connection_t* c = connection_.get();
  // Ask for every version at once, then collect the answers: one round trip in all.
  auto randr = xcb_randr_query_version(c, 1, 5);
  auto shm = xcb_shm_query_version(c);
  auto xfixes = xcb_xfixes_query_version(c, 4, 0);
  auto composite = xcb_composite_query_version(c, 0, 2);
  auto damage = xcb_damage_query_version(c, 1, 1);
  if (auto r = reply(xcb_randr_query_version_reply, c, randr)) {
    has_randr_ = r->major_version > 1 || (r->major_version == 1 && r->minor_version >= 5);
  }
  has_shm_ = reply(xcb_shm_query_version_reply, c, shm) != nullptr;
  has_xfixes_ = reply(xcb_xfixes_query_version_reply, c, xfixes) != nullptr;
  if (auto r = reply(xcb_composite_query_version_reply, c, composite)) {
    // Versions 0.2 and 1.0 pass, 0.1 does not.
    has_composite_ = r->major_version > 0 || r->minor_version >= 2;
  }
  // Subtracting damage into a region, as the frame sources do, came with DAMAGE 1.1.
  if (auto r = reply(xcb_damage_query_version_reply, c, damage)) {
    has_damage_ = r->major_version > 1 || (r->major_version == 1 && r->minor_version >= 1);
  }
}

common::Result<X11Connection> X11Connection::open(const std::string& display_name) {
  int number = 0;
  ConnectionHandle connection(xcb_connect(display_name.empty() ? nullptr : display_name.c_str(), &number));
  // xcb_connect returns a connection object even when it fails, so the error has to be asked for.
  if (xcb_connection_has_error(connection.get()) != 0) {
    return AppError::message("cannot open the X display \"" + shown_name(display_name) + "\"");
  }
  const xcb_screen_t* screen = nth_screen(connection.get(), number);
  if (screen == nullptr) return AppError::message("the X display has no screen " + std::to_string(number));
  if (!has_32_bit_pixels(connection.get(), *screen)) {
    return AppError::message("the X screen's depth of " + std::to_string(screen->root_depth) +
                             " bits is not supported");
  }
  return X11Connection(std::move(connection), screen, number);
}

}  // namespace vantorix::platform::linux
