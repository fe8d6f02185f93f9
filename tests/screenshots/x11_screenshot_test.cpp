/*
 * Draws a known pattern on a private X server, captures an area of it to a PNG and compares the
 * decoded pixels with the pattern. The drawing client and the capture use separate connections, so
 * the drawing has to be finished on the server before the capture starts. One function gives the
 * colour both for drawing and for checking, which leaves the position and the channel order as the
 * things under test.
 */
#include "screenshots/capture/screenshot_capture.h"

#include "platform/image_codecs.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/xcb_handles.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;

constexpr int kBlock = 8;

// The colour of the pattern at (x, y) of the screen: blocks of 8 × 8 pixels, each of its own.
std::uint32_t pattern_rgb(int x, int y) {
  // For example (100, 60) lies in block (12, 7): red is 444 % 256 = 188, green 371 % 256 = 115 and
  // blue 551 % 256 = 39.
  const int bx = x / kBlock;
  const int by = y / kBlock;
  return (static_cast<std::uint32_t>(bx * 37 % 256) << 16) | (static_cast<std::uint32_t>(by * 53 % 256) << 8) |
         static_cast<std::uint32_t>((bx + by) * 29 % 256);
}

// Under Xvfb, as a small X client draws a pattern on the screen: the area's screenshot holds the
// pattern's pixels where the area lies.
TEST(X11Screenshot, AnAreaGivesAPngWithThePixelsUnderIt) {
  auto executable = test_support::find_program("Xvfb");
  if (!executable) GTEST_SKIP() << "Xvfb is not installed; the X11 screenshot test needs it";
  test_support::XvfbServer server;
  ASSERT_EQ(server.start(*executable, 640, 480), "");
  platform::linux::ConnectionHandle connection(xcb_connect(server.display_name().c_str(), nullptr));
  ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
  xcb_connection_t* c = connection.get();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  for (int y = 0; y < 480; y += kBlock) {
    for (int x = 0; x < 640; x += kBlock) {
      const std::uint32_t rgb = pattern_rgb(x, y);
      const xcb_gcontext_t gc = xcb_generate_id(c);
      // The foreground is a raw pixel value, so this relies on a root visual that stores colours
      // as 0xRRGGBB.
      xcb_create_gc(c, gc, screen->root, XCB_GC_FOREGROUND, &rgb);
      const xcb_rectangle_t block{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kBlock, kBlock};
      xcb_poly_fill_rectangle(c, screen->root, gc, 1, &block);
      xcb_free_gc(c, gc);
    }
  }
  // Requests wait in a client buffer and the server handles a connection's requests in order.
  // Waiting for this reply therefore sends the drawing and proves that it was processed; without
  // it the capture could see a half-drawn screen.
  platform::linux::Reply<xcb_get_input_focus_reply_t> synced(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  platform::linux::X11ScreenCapture capture({.display_name = server.display_name()});
  platform::linux::X11Pointer pointer(server.display_name());
  const auto layout = capture.display_layout();
  ASSERT_TRUE(layout.main_display_id);
  test_support::TemporaryFolder folder;
  const fs::path file = folder.path() / "area.png";
  // Neither 100 nor 60 is a multiple of 8, so the area starts in the middle of a block, and a
  // shift of even one pixel moves the block edges.
  const settings::CaptureSource area{settings::AreaSelection{*layout.main_display_id, 100, 60, 200, 120, {}, {}}};
  const auto size = capture_screenshot_file(capture, pointer, area, file);
  ASSERT_TRUE(size) << size.error().display();
  EXPECT_EQ(*size, (platform::ImageSize{200, 120}));

  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto png = platform::decode_png(bytes);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->channels, 3u);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t rgb = pattern_rgb(100 + x, 60 + y);
      // Rows follow each other without padding, 200 * 3 bytes apart: pixel (1, 2) starts at byte
      // (2 * 200 + 1) * 3 = 1203.
      const std::uint8_t* p = png->pixels.data() + (std::size_t(y) * 200 + x) * 3;
      ASSERT_EQ(p[0], rgb >> 16 & 0xFF) << x << "," << y;
      ASSERT_EQ(p[1], rgb >> 8 & 0xFF) << x << "," << y;
      ASSERT_EQ(p[2], rgb & 0xFF) << x << "," << y;
    }
  }
  // A second capture to the same path never replaces the first file.
  EXPECT_FALSE(capture_screenshot_file(capture, pointer, area, file));
}

}  // namespace
}  // namespace vantorix::screenshots
