/*
 * Keeps an X11 root window busy from a child process. The constructor forks; the child opens its
 * own connection, paints the panels and then loops without returning, while the parent keeps only
 * the process id, which the destructor uses to kill and reap the child. Drawing goes straight to
 * the root window, and each step ends with a flush, since xcb otherwise holds requests in its
 * buffer.
 */
#include "support/moving_content.h"

#include "platform/linux/xcb_handles.h"

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace vantorix::test_support {

namespace {

namespace linux = vantorix::platform::linux;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

[[noreturn]] void draw_forever(const std::string& display_name, Motion motion) {
  linux::ConnectionHandle connection(xcb_connect(display_name.c_str(), nullptr));
  // _exit skips the exit handlers and stdio buffers that the child copied from its parent.
  if (xcb_connection_has_error(connection.get()) != 0) _exit(1);
  xcb_connection_t* c = connection.get();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, root, 0, nullptr);
  auto fill = [&](int x, int y, int width, int height, std::uint32_t rgb) {
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t rectangle{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    xcb_poly_fill_rectangle(c, root, gc, 1, &rectangle);
  };
  // Repaints the part of the panels inside a rectangle, starting at the panel edge at or before it
  // and clipping each panel. With x = 250 and a width of 320, columns start at 240 and the pieces
  // span 250 to 480 and 480 to 570.
  auto background = [&](int x, int y, int width, int height) {
    // Panels of 240 × 135 pixels in eight shades, like windows on a desktop.
    for (int top = y / 135 * 135; top < y + height; top += 135) {
      for (int left = x / 240 * 240; left < x + width; left += 240) {
        // One panel to the right adds 1 and one down adds 3, so adjoining panels differ. The
        // lightest shade, 7, gives 0x90BC78, so no colour channel carries into the next.
        const int shade = (left / 240 + top / 135 * 3) % 8;
        const int x0 = std::max(left, x), y0 = std::max(top, y);
        const int x1 = std::min(left + 240, x + width), y1 = std::min(top + 135, y + height);
        if (x1 > x0 && y1 > y0) fill(x0, y0, x1 - x0, y1 - y0, 0x203040u + 0x101408u * static_cast<unsigned>(shade));
      }
    }
  };
  background(0, 0, kWidth, kHeight);
  xcb_flush(c);
  if (motion == Motion::Still) {
    // Nothing moves: the connection stays open so the panels stay drawn.
    for (;;) pause();
  }
  constexpr int kBox = 320;
  int x = 0, y = 0, dx = 7, dy = 4;
  for (std::uint32_t step = 0;; ++step) {
    if (motion == Motion::WholeScreen) {
      for (int stripe = 0; stripe < kWidth; stripe += 16) {
        // A stripe takes the colour its right neighbour had one step earlier, so the pattern moves
        // 16 pixels to the left.
        fill(stripe, 0, 16, kHeight, ((stripe / 16 + step) * 0x0B0705u) & 0xFFFFFFu);
      }
      xcb_flush(c);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
      continue;
    }
    // The panels must come back at the old position before the box moves, or it would leave a
    // trail.
    background(x, y, kBox, kBox);
    x += dx;
    y += dy;
    if (x < 0 || x + kBox > kWidth) {
      dx = -dx;
      // Undoes the step that crossed the edge and takes one the other way: from 1596 x reaches
      // 1603, past the limit of 1600, and becomes 1589.
      x += 2 * dx;
    }
    if (y < 0 || y + kBox > kHeight) {
      dy = -dy;
      y += 2 * dy;
    }
    for (int stripe = 0; stripe < kBox; stripe += 16) {
      fill(x + stripe, y, 16, kBox, (stripe * 0x0B0705u + step * 0x030201u) & 0xFFFFFFu);
    }
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
  }
}

}  // namespace

MovingContent::MovingContent(const std::string& display_name, Motion motion) {
  pid_ = fork();
  if (pid_ == 0) {
    // The kernel kills the child when the thread that forked it ends, so a crashed test leaves no
    // drawing process behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    draw_forever(display_name, motion);
  }
}

MovingContent::~MovingContent() {
  // After a failed fork the id is -1, which kill would take as every process it may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

}  // namespace vantorix::test_support
