/*
 * Draws a tall page into an X window and scrolls it by wheel clicks. The constructor opens the
 * connection, creates the window, a pixmap and a graphics context, draws once and starts a thread;
 * from then on that thread redraws on expose events and wheel presses. offset_ and clicks_ are
 * atomic because the test reads them from outside that thread.
 */
#include "support/scrolling_page_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <sys/socket.h>

namespace vantorix::test_support {
namespace {

constexpr std::uint8_t kWheelUp = 4;
constexpr std::uint8_t kWheelDown = 5;

}  // namespace

ScrollingPageWindow::ScrollingPageWindow(const std::string& display_name, Layout layout) : layout_(layout) {
  connection_ = xcb_connect(display_name.c_str(), nullptr);
  // No thread is started then, and the destructor only disconnects.
  if (xcb_connection_has_error(connection_) != 0) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  const std::uint32_t values[] = {XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, layout.x, layout.y, layout.width,
                    layout.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, values);
  pixmap_ = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, screen->root_depth, pixmap_, window_, layout.width, layout.height);
  gc_ = xcb_generate_id(connection_);
  xcb_create_gc(connection_, gc_, pixmap_, 0, nullptr);
  xcb_map_window(connection_, window_);
  draw();
  // Last, so that the first draw is over before the thread begins to use the same pixmap and
  // graphics context.
  events_ = std::thread([this] { handle_events(); });
}

ScrollingPageWindow::~ScrollingPageWindow() {
  if (connection_ == nullptr) return;
  if (events_.joinable()) {
    // Closing the connection's socket wakes the event thread, which then sees the error and ends.
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);
    events_.join();
  }
  xcb_disconnect(connection_);
}

void ScrollingPageWindow::draw() {
  const std::uint32_t offset = offset_.load();
  for (std::uint16_t y = 0; y < layout_.height; ++y) {
    const std::uint32_t colour = row_colour(offset + y);
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t row{0, static_cast<std::int16_t>(y), layout_.width, 1};
    xcb_poly_fill_rectangle(connection_, pixmap_, gc_, 1, &row);
  }
  xcb_copy_area(connection_, pixmap_, window_, gc_, 0, 0, 0, 0, layout_.width, layout_.height);
  xcb_flush(connection_);
}

void ScrollingPageWindow::handle_events() {
  // The highest offset: a page of 1000 rows in a window of 600 stops at 400, and a page that fits
  // never moves.
  const std::uint32_t last = layout_.page_rows > layout_.height ? layout_.page_rows - layout_.height : 0;
  while (xcb_generic_event_t* raw = xcb_wait_for_event(connection_)) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_EXPOSE) {
      draw();
    } else if (type == XCB_BUTTON_PRESS) {
      const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
      if (press->detail != kWheelUp && press->detail != kWheelDown) continue;
      // Counted before the move and also at either end of the page, so a reader can see the new
      // count with the old offset.
      clicks_.fetch_add(1);
      // Signed, because a click up near the top goes below zero before the clamp: offset 10 with
      // 40 pixels per click gives -30, then 0.
      const std::int64_t step =
          press->detail == kWheelDown ? layout_.pixels_per_click : -std::int64_t{layout_.pixels_per_click};
      offset_.store(static_cast<std::uint32_t>(std::clamp<std::int64_t>(offset_.load() + step, 0, last)));
      draw();
    }
  }
}

}  // namespace vantorix::test_support
