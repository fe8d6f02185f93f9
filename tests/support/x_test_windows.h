#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantorix::test_support {

// Top-level X windows of known sizes, colours and owners on a test's X server, made the way a
// toolkit would (title, _NET_WM_PID, WM_CLASS). The connection stays open for the fixture's
// life, so the server keeps what the test set up.
class XTestWindows {
 public:
  // Fails the test (as an empty object) when the server cannot be reached.
  explicit XTestWindows(const std::string& display_name);
  XTestWindows(const XTestWindows&) = delete;
  XTestWindows& operator=(const XTestWindows&) = delete;
  ~XTestWindows();

  bool is_connected() const { return connection_ != nullptr && xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return screen_->root; }

  // A mapped window in one colour, owned by `pid` and named `app_class` in WM_CLASS.
  xcb_window_t show(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint32_t rgb,
                    const std::string& title, std::uint32_t pid, const std::string& app_class);
  void destroy(xcb_window_t window);
  // Splits the screen into two monitors, as `xrandr --setmonitor` does: `left` keeps the screen's
  // output, `right` has none. Returns an error text, or the empty string.
  std::string split_into_monitors(std::uint16_t left_width);
  // Waits until the server has handled every request sent so far.
  void sync();
  xcb_atom_t atom(const char* name);

 private:
  std::string display_name_;
  xcb_connection_t* connection_ = nullptr;
  const xcb_screen_t* screen_ = nullptr;
};

// The RGBA pixel at (x, y) of a PNG file; none when it cannot be read or the point is outside.
std::optional<std::array<std::uint8_t, 4>> png_pixel(const std::filesystem::path& file, std::uint32_t x,
                                                     std::uint32_t y);

}  // namespace vantorix::test_support
