#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace vantorix::test_support {

// A small X client with a window that shows a page taller than itself, as a document viewer
// would: every row of the page has a colour of its own (row r: red r & 255, green r >> 8, blue
// 0x5A), and each click of the scroll wheel over the window moves the page by `pixels_per_click`
// rows, up to its end. A whole view is drawn into a pixmap first and copied in one request, so a
// screen grab never sees half a scroll.
// Thread rule: constructed and destroyed on one thread; its own thread handles the window's events.
class ScrollingPageWindow {
 public:
  struct Layout {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t page_rows = 0;
    std::uint32_t pixels_per_click = 0;
  };

  // Fails the test (as a disconnected object) when the server cannot be reached.
  ScrollingPageWindow(const std::string& display_name, Layout layout);
  ScrollingPageWindow(const ScrollingPageWindow&) = delete;
  ScrollingPageWindow& operator=(const ScrollingPageWindow&) = delete;
  ~ScrollingPageWindow();

  bool is_connected() const { return connection_ != nullptr && xcb_connection_has_error(connection_) == 0; }
  // The page's top row at the window's top now.
  std::uint32_t offset() const { return offset_.load(); }
  std::uint32_t clicks() const { return clicks_.load(); }

  // The colour of page row `row` as 0xRRGGBB.
  static std::uint32_t row_colour(std::uint32_t row) { return (row & 0xFF) << 16 | ((row >> 8) & 0xFF) << 8 | 0x5A; }

 private:
  void draw();
  void handle_events();

  Layout layout_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_pixmap_t pixmap_ = 0;
  xcb_gcontext_t gc_ = 0;
  std::atomic<std::uint32_t> offset_ = 0;
  std::atomic<std::uint32_t> clicks_ = 0;
  std::thread events_;
};

}  // namespace vantorix::test_support
