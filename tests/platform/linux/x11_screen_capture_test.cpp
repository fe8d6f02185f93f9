/*
 * Tests screen capture end to end on a private 1280x800 X server: the display layout, the window
 * list, still images and recorded video files. A separate connection paints the root window and
 * creates windows with known colours, owners and stacking, and each drawing is synced before a
 * capture. Stills are then checked pixel by pixel, while recordings are decoded again from the
 * file and checked for size, timing and colour. What a display capture shows is chosen by a
 * content filter, which can leave out the windows of given processes and keep single windows of
 * them.
 */
#include "platform/linux/x11_screen_capture.h"

#include "platform/linux/xcb_handles.h"
#include "support/media_facts.h"
#include "support/moving_content.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
using test_support::MediaFacts;
using test_support::read_media;

// Colours are written as RGB and passed to the server unchanged as pixel values.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

class X11ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto executable = test_support::find_program("Xvfb");
    if (!executable) GTEST_SKIP() << "Xvfb is not installed; the X11 capture tests need it";
    ASSERT_EQ(server_.start(*executable, 1280, 800), "");
    connection_.reset(xcb_connect(server_.display_name().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(connection_.get()), 0);
    // The screen data belongs to the connection and is valid only while that connection is open.
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
    capture_.emplace(X11StreamOptions{.display_name = server_.display_name()});
  }

  xcb_connection_t* c() { return connection_.get(); }

  // Waits until the server has handled every request sent so far.
  void sync() {
    // The server answers one client's requests in order, so this reply means that everything sent
    // before it has been carried out.
    Reply<xcb_get_input_focus_reply_t> answer(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  }

  void fill(xcb_drawable_t drawable, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
            std::uint32_t rgb) {
    const xcb_gcontext_t gc = xcb_generate_id(c());
    xcb_create_gc(c(), gc, drawable, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t rectangle{x, y, width, height};
    xcb_poly_fill_rectangle(c(), drawable, gc, 1, &rectangle);
    // The context can be freed at once, because the server has handled the fill by the time it
    // reaches this request.
    xcb_free_gc(c(), gc);
    sync();
  }

  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> answer(xcb_intern_atom_reply(
        c(), xcb_intern_atom(c(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return answer->atom;
  }

  // A mapped top-level window in one colour, with the properties a toolkit would set.
  xcb_window_t show_window(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint32_t rgb,
                           const std::string& title, std::uint32_t pid = static_cast<std::uint32_t>(getpid())) {
    const xcb_window_t window = xcb_generate_id(c());
    const std::uint32_t values[] = {rgb};
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window, screen_->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
    // The length counts bytes, not characters: "Pattern ✓" is 8 bytes and 3 for the check mark in
    // UTF-8, so 11.
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // WM_CLASS holds two strings, the instance and the class, each ended by a zero byte. Taking
    // sizeof the array keeps both terminators: 8 + 12 = 20 bytes. The window list is expected to
    // show the second string as the owner's name.
    const char wm_class[] = "pattern\0Pattern App";
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wm_class,
                        wm_class);
    xcb_map_window(c(), window);
    sync();
    return window;
  }

  static std::array<std::uint8_t, 4> pixel(const Image& image, std::uint32_t x, std::uint32_t y) {
    // Rows are found through the stride, and the four bytes of a pixel run red, green, blue,
    // alpha.
    const std::uint8_t* p = image.rgba.data() + y * image.stride() + std::size_t{x} * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  // Gives a filter for the main display that leaves nothing out. It needs a display to be present,
  // since both results are dereferenced.
  ContentFilter whole_display() {
    auto layout = capture_->display_layout();
    auto filter = capture_->display_filter({.display_id = *layout.main_display_id});
    EXPECT_TRUE(filter.has_value());
    return *filter;
  }

  test_support::XvfbServer server_;
  ConnectionHandle connection_;
  const xcb_screen_t* screen_ = nullptr;
  std::optional<X11ScreenCapture> capture_;
};

TEST_F(X11ScreenCaptureTest, ReportsTheXvfbScreenAsTheOnlyDisplay) {
  const DisplayLayout layout = capture_->display_layout();
  ASSERT_EQ(layout.displays.size(), 1u);
  EXPECT_EQ(layout.displays[0].bounds, (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(layout.displays[0].pixel_scale, 1.0);
  EXPECT_EQ(layout.main_display_id, layout.displays[0].id);

  auto content = capture_->shareable_content();
  ASSERT_TRUE(content.has_value()) << content.error().display();
  EXPECT_EQ(content->displays, layout.displays);
  EXPECT_TRUE(capture_->has_capture_access());
}

TEST_F(X11ScreenCaptureTest, StillsShowWhatWasDrawnOnTheRootWindow) {
  fill(screen_->root, 0, 0, 640, 800, kRed);
  fill(screen_->root, 640, 0, 640, 400, kGreen);
  // Red fills the left half and green the upper right quarter. The lower right quarter stays black
  // except for a blue square from (1000, 600) to (1079, 679).
  fill(screen_->root, 1000, 600, 80, 80, kBlue);
  const ContentFilter display = whole_display();

  auto full = capture_->capture_image(display, {.width = 1280, .height = 800});
  ASSERT_TRUE(full.has_value()) << full.error().display();
  EXPECT_EQ(pixel(*full, 10, 10), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  // (639, 799) is the last red column and (640, 0) the first green one, so a picture shifted by a
  // single pixel fails.
  EXPECT_EQ(pixel(*full, 639, 799), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*full, 640, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pixel(*full, 1040, 640), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*full, 1279, 799), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));

  // The output has the size of the source area, so nothing is scaled and even the corner pixels
  // must be pure blue.
  auto area = capture_->capture_image(display, {.width = 80, .height = 80, .source_rect = Rect{1000, 600, 80, 80}});
  ASSERT_TRUE(area.has_value()) << area.error().display();
  EXPECT_EQ(pixel(*area, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*area, 79, 79), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

  auto halved = capture_->capture_image(display, {.width = 640, .height = 400});
  ASSERT_TRUE(halved.has_value()) << halved.error().display();
  // At half size each position stands for twice its value: (100, 100) shows (200, 200), which is
  // red, and (520, 320) shows (1040, 640), the middle of the blue square.
  EXPECT_EQ(pixel(*halved, 100, 100), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*halved, 520, 320), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

TEST_F(X11ScreenCaptureTest, ListsWindowsWithTitleOwnerAndFrame) {
  const xcb_window_t window = show_window(100, 120, 200, 150, kRed, "Pattern ✓");
  auto content = capture_->shareable_content();
  ASSERT_TRUE(content.has_value()) << content.error().display();
  auto found = std::find_if(content->windows.begin(), content->windows.end(),
                            [&](const WindowInfo& w) { return w.id == window; });
  ASSERT_NE(found, content->windows.end());
  EXPECT_EQ(found->title, "Pattern ✓");
  EXPECT_EQ(found->frame, (Rect{100, 120, 200, 150}));
  EXPECT_TRUE(found->is_on_screen);
  EXPECT_EQ(found->layer, 0);
  ASSERT_TRUE(found->owner.has_value());
  EXPECT_EQ(found->owner->process_id, capture_->own_process_id());
  EXPECT_EQ(found->owner->name, "Pattern App");
  // Only one window has an owner here, so the list of applications must hold just that one.
  EXPECT_EQ(content->applications, (std::vector<ApplicationInfo>{*found->owner}));

  // Unmapping hides the window but does not destroy it, so its id stays valid.
  xcb_unmap_window(c(), window);
  sync();
  content = capture_->shareable_content();
  ASSERT_TRUE(content.has_value());
  found = std::find_if(content->windows.begin(), content->windows.end(),
                       [&](const WindowInfo& w) { return w.id == window; });
  ASSERT_NE(found, content->windows.end()) << "a hidden window is still listed";
  EXPECT_FALSE(found->is_on_screen);
}

// The desktop's wallpaper, as wallpaper setters publish it: a pixmap named by the root window.
void set_wallpaper(xcb_connection_t* c, const xcb_screen_t& screen, xcb_atom_t property, std::uint32_t rgb) {
  // The pixmap is not freed here, as the root property goes on naming it; the server drops it when
  // this connection closes. Nothing is synced either, so callers need a synced request after this
  // one.
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen.root_depth, pixmap, screen.root, screen.width_in_pixels, screen.height_in_pixels);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &rgb);
  const xcb_rectangle_t all{0, 0, screen.width_in_pixels, screen.height_in_pixels};
  xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen.root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
}

TEST_F(X11ScreenCaptureTest, DisplayStillsLeaveOutTheWindowsOfExcludedProcesses) {
  constexpr std::uint32_t kYellow = 0xFFFF00;
  set_wallpaper(c(), *screen_, atom("_XROOTPMAP_ID"), kGreen);
  // Setting the property does not paint anything. The root is filled in the same green so that the
  // visible desktop and the published wallpaper agree.
  fill(screen_->root, 0, 0, 1280, 800, kGreen);
  // Later windows are stacked above earlier ones. The lower one covers 100 to 299 both ways, ours
  // 200 to 399 by 150 to 349, and the upper one 350 to 449 by 300 to 399.
  show_window(100, 100, 200, 200, kYellow, "Other below", 1111);
  const xcb_window_t ours = show_window(200, 150, 200, 200, kRed, "Ours");
  show_window(350, 300, 100, 100, kBlue, "Other above", 2222);
  const auto own = capture_->own_process_id();
  const auto display_id = *capture_->display_layout().main_display_id;

  struct Row {
    DisplayContent content;
    // The expected colours at three points inside our window: (250, 200) also lies over the lower
    // window, (380, 320) under the upper one, and (380, 200) over the wallpaper alone.
    std::array<std::uint8_t, 4> under_both, covered_by_other, ours_alone;
  };
  const std::array<std::uint8_t, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      yellow{255, 255, 0, 255};
  // The first row leaves nothing out, the second leaves out our process, and the third does so too
  // but keeps our window by its id, which must give the same picture as the first.
  const Row rows[] = {
      {{.display_id = display_id, .excluded_process_ids = {}, .excepted_window_ids = {}}, red, blue, red},
      {{.display_id = display_id, .excluded_process_ids = {own}, .excepted_window_ids = {}}, yellow, blue, green},
      {{.display_id = display_id, .excluded_process_ids = {own}, .excepted_window_ids = {ours}}, red, blue, red},
      // The pause filter: every application left out, the wallpaper alone.
      {{.display_id = display_id, .excluded_process_ids = {own, 1111, 2222}, .excepted_window_ids = {}},
       green,
       green,
       green},
  };
  for (const auto& row : rows) {
    auto filter = capture_->display_filter(row.content);
    ASSERT_TRUE(filter.has_value());
    auto still = capture_->capture_image(*filter, {.width = 1280, .height = 800});
    ASSERT_TRUE(still.has_value()) << still.error().display();
    EXPECT_EQ(pixel(*still, 250, 200), row.under_both);
    EXPECT_EQ(pixel(*still, 380, 320), row.covered_by_other);
    EXPECT_EQ(pixel(*still, 380, 200), row.ours_alone);
    // (150, 120) lies in the lower window alone. It turns green only in the row that leaves out
    // all three processes.
    EXPECT_EQ(pixel(*still, 150, 120), row.content.excluded_process_ids.size() == 3 ? green : yellow);
  }
}

// A window manager's frame carries no process id; the client inside it does, after the windows of
// the frame's decorations (openbox puts more than a dozen there before it).
TEST_F(X11ScreenCaptureTest, OurWindowInAFrameAmongManyDecorationsIsLeftOut) {
  xcb_change_window_attributes(c(), screen_->root, XCB_CW_BACK_PIXEL, &kBlue);
  // A new background shows only once the area is cleared; a width and height of 0 mean up to the
  // window's edges.
  xcb_clear_area(c(), 0, screen_->root, 0, 0, 0, 0);
  const xcb_window_t frame = xcb_generate_id(c());
  const std::uint32_t frame_colour[] = {kGreen};
  xcb_create_window(c(), XCB_COPY_FROM_PARENT, frame, screen_->root, 200, 150, 200, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, frame_colour);
  // The decorations are created before the client joins the frame, so the client is the last of
  // sixteen children. A search that looks at only the first few would miss its process id.
  for (int decoration = 0; decoration < 15; ++decoration) {
    const xcb_window_t part = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, part, frame, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, 0, nullptr);
  }
  const xcb_window_t client = show_window(0, 0, 200, 200, kRed, "Ours");
  // The client is created on the root with its properties and then moved into the frame, as a
  // window manager does.
  xcb_reparent_window(c(), client, frame, 0, 0);
  xcb_map_window(c(), client);
  xcb_map_window(c(), frame);
  sync();
  auto filter = capture_->display_filter(
      {.display_id = *capture_->display_layout().main_display_id, .excluded_process_ids = {capture_->own_process_id()}});
  ASSERT_TRUE(filter.has_value());
  auto still = capture_->capture_image(*filter, {.width = 1280, .height = 800});
  ASSERT_TRUE(still.has_value()) << still.error().display();
  // The point lies inside both the frame and the client. Blue means that both are gone; green
  // would mean that only the client was left out.
  EXPECT_EQ(pixel(*still, 300, 250), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

// Without a wallpaper pixmap, the bare desktop beneath our window shows in its plain colour, read
// where no window covers it; a patterned desktop has no one colour, and there our window stays
// rather than leaving a black box.
TEST_F(X11ScreenCaptureTest, WithoutAWallpaperTheBareDesktopShowsInItsColourElseOurWindowStays) {
  constexpr std::uint32_t kYellow = 0xFFFF00;
  show_window(100, 100, 200, 200, kYellow, "Other below", 1111);
  show_window(200, 150, 200, 200, kRed, "Ours");
  const auto own = capture_->own_process_id();
  // The filter is made once and used for both desktops, so the colour beneath our window has to be
  // found at capture time.
  auto filter = capture_->display_filter(
      {.display_id = *capture_->display_layout().main_display_id, .excluded_process_ids = {own}});
  ASSERT_TRUE(filter.has_value());

  struct Row {
    std::uint32_t x, y;
    std::array<std::uint8_t, 4> expected;
    const char* what;
  };
  constexpr std::array<std::uint8_t, 4> kYellowPixel{255, 255, 0, 255};
  constexpr std::array<std::uint8_t, 4> kBluePixel{0, 0, 255, 255};
  constexpr std::array<std::uint8_t, 4> kRedPixel{255, 0, 0, 255};
  struct Desktop {
    const char* what;
    bool is_patterned;
    std::vector<Row> rows;
  };
  // The lower window ends at 299 and ours runs to (399, 349). So (299, 299) is the last point with
  // a window beneath ours, and (300, 200) is already over the bare desktop.
  const Desktop desktops[] = {
      {"a plain blue desktop",
       false,
       {{250, 200, kYellowPixel, "over the window beneath: that window"},
        {299, 299, kYellowPixel, "the last pixel of the window beneath"},
        {300, 200, kBluePixel, "over the bare desktop: the desktop's colour"},
        {399, 349, kBluePixel, "our window's last pixel"},
        {90, 90, kBluePixel, "the desktop outside both"}}},
      {"a patterned desktop",
       true,
       {{250, 200, kYellowPixel, "over the window beneath: that window"},
        {300, 200, kRedPixel, "over the bare desktop: our window stays"},
        {399, 349, kRedPixel, "our window's last pixel"}}},
  };
  for (const auto& desktop : desktops) {
    SCOPED_TRACE(desktop.what);
    if (desktop.is_patterned) {
      // A checker of blue and green pixels, as the X server's default weave is of black and white.
      const xcb_pixmap_t pattern = xcb_generate_id(c());
      xcb_create_pixmap(c(), screen_->root_depth, pattern, screen_->root, 2, 2);
      // Blue goes in first, then green at (1, 0) and (0, 1). This leaves blue at (0, 0) and (1,
      // 1), so neighbouring pixels always differ when the tile repeats.
      fill(pattern, 0, 0, 2, 2, kBlue);
      fill(pattern, 1, 0, 1, 1, kGreen);
      fill(pattern, 0, 1, 1, 1, kGreen);
      xcb_change_window_attributes(c(), screen_->root, XCB_CW_BACK_PIXMAP, &pattern);
      // The server keeps its own hold on a background pixmap, so the id can be freed right away.
      xcb_free_pixmap(c(), pattern);
    } else {
      xcb_change_window_attributes(c(), screen_->root, XCB_CW_BACK_PIXEL, &kBlue);
    }
    // Changing the root's background does not repaint it. Clearing does, and leaves the windows on
    // top untouched.
    xcb_clear_area(c(), 0, screen_->root, 0, 0, 0, 0);
    sync();
    auto still = capture_->capture_image(*filter, {.width = 1280, .height = 800});
    ASSERT_TRUE(still.has_value()) << still.error().display();
    for (const auto& row : desktop.rows) EXPECT_EQ(pixel(*still, row.x, row.y), row.expected) << row.what;
  }
}

// Our camera card is kept in the picture; its window has an alpha channel, and the server's own
// picture of the screen shows its clear parts black. They show what lies beneath instead.
TEST_F(X11ScreenCaptureTest, AKeptWindowWithAnAlphaChannelIsLaidOverWhatLiesBeneath) {
  std::optional<xcb_visualid_t> argb;
  // Looks for a true-colour visual of depth 32, whose spare 8 bits hold the alpha channel. The
  // outer loop stops as soon as one is found.
  for (auto depths = xcb_screen_allowed_depths_iterator(screen_); depths.rem != 0 && !argb;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0; xcb_visualtype_next(&visuals)) {
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
        argb = visuals.data->visual_id;
        break;
      }
    }
  }
  if (!argb) GTEST_SKIP() << "the X server offers no visual with an alpha channel";
  set_wallpaper(c(), *screen_, atom("_XROOTPMAP_ID"), kGreen);
  fill(screen_->root, 0, 0, 1280, 800, kGreen);
  show_window(100, 100, 200, 200, 0xFFFF00, "Other below", 1111);
  // The card: half-clear black around an opaque red middle (pixels are premultiplied).
  const xcb_colormap_t colours = xcb_generate_id(c());
  // A colormap belongs to one visual, so windows of this visual cannot use the root's.
  xcb_create_colormap(c(), XCB_COLORMAP_ALLOC_NONE, colours, screen_->root, *argb);
  const auto argb_window = [&](xcb_window_t window, xcb_window_t parent, std::int16_t x, std::int16_t y,
                               std::uint16_t side, std::uint32_t pixel) {
    // A window whose depth differs from its parent's needs its own border pixel and colormap, or
    // the server refuses to create it. The values must follow the order of the mask bits:
    // background, border, colormap.
    const std::uint32_t values[] = {pixel, 0, colours};
    xcb_create_window(c(), 32, window, parent, x, y, side, side, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, *argb,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
  };
  const xcb_window_t card = xcb_generate_id(c());
  // The card covers 250 to 349 by 150 to 249, so its left half lies over the yellow window, which
  // ends at 299, and the rest over the wallpaper.
  argb_window(card, screen_->root, 250, 150, 100, 0x80000000);
  const std::uint32_t own = static_cast<std::uint32_t>(getpid());
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, card, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &own);
  const xcb_window_t middle = xcb_generate_id(c());
  // Position (40, 40) in the card puts the red middle at 290 to 309 by 190 to 209 on the screen.
  argb_window(middle, card, 40, 40, 20, 0xFFFF0000);
  // The child is mapped first and becomes visible together with the card.
  xcb_map_window(c(), middle);
  xcb_map_window(c(), card);
  sync();

  // The whole process is left out and the card alone is excepted, so the card has to be put back
  // over the picture of what lies beneath.
  auto filter = capture_->display_filter({.display_id = *capture_->display_layout().main_display_id,
                                          .excluded_process_ids = {capture_->own_process_id()},
                                          .excepted_window_ids = {card}});
  ASSERT_TRUE(filter.has_value());
  auto still = capture_->capture_image(*filter, {.width = 1280, .height = 800});
  ASSERT_TRUE(still.has_value()) << still.error().display();
  struct Row {
    std::uint32_t x, y;
    std::array<std::uint8_t, 4> expected;
    const char* what;
  };
  // The card's alpha is 128 of 255 and its colour is black, so 127 of 255 of what lies beneath
  // comes through: yellow becomes about (127, 127, 0) and green about (0, 127, 0).
  const Row rows[] = {
      {260, 160, {128, 128, 0, 255}, "half-clear over the yellow window"},
      {340, 240, {0, 128, 0, 255}, "half-clear over the bare wallpaper"},
      {300, 200, {255, 0, 0, 255}, "the opaque middle"},
      {360, 240, {0, 255, 0, 255}, "beside the card"},
  };
  for (const auto& row : rows) {
    const auto seen = pixel(*still, row.x, row.y);
    for (int channel = 0; channel < 4; ++channel) {
      // Blending may round up or down, so each channel may be off by one.
      EXPECT_NEAR(seen[channel], row.expected[channel], 1) << row.what << ", channel " << channel;
    }
  }
}

TEST_F(X11ScreenCaptureTest, WindowStillShowsTheWindowEvenWhenCovered) {
  const xcb_window_t covered = show_window(100, 100, 200, 150, kRed, "Covered");
  auto filter = capture_->window_filter({.window_id = covered});
  ASSERT_TRUE(filter.has_value()) << filter.error().display();
  // The cover spans 50 to 449 by 50 to 349 and hides the other window completely, so a picture cut
  // out of the screen would be green.
  show_window(50, 50, 400, 300, kGreen, "Cover");

  auto still = capture_->capture_image(*filter, {.width = 200, .height = 150});
  ASSERT_TRUE(still.has_value()) << still.error().display();
  // For a window filter, positions count from the window's own corner: (0, 0) and (199, 149) are
  // the first and last pixels of the 200x150 window.
  EXPECT_EQ(pixel(*still, 0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*still, 199, 149), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));

  xcb_destroy_window(c(), covered);
  sync();
  auto gone = capture_->window_filter({.window_id = covered});
  ASSERT_FALSE(gone.has_value());
}

// Records `filter` for about a second and returns the events in the order they came.
std::vector<RecordingEvent> record_briefly(CaptureStream& stream, const std::filesystem::path& file,
                                           MonotonicClock::time_point& started_before,
                                           MonotonicClock::time_point& started_after) {
  // The output is added before capture starts, so the start of the file falls between the two
  // times taken around start_capture.
  EXPECT_TRUE(stream.add_recording_output(file).has_value());
  started_before = MonotonicClock::now();
  auto started = stream.start_capture();
  started_after = MonotonicClock::now();
  EXPECT_TRUE(started.has_value()) << started.error().display();
  EXPECT_TRUE(stream.is_capturing());
  std::this_thread::sleep_for(1s);  // the length of the recording under test, not a wait for a condition
  EXPECT_TRUE(stream.stop_capture().has_value());
  std::vector<RecordingEvent> events;
  // A start event is not the end, so the loop reads on until another kind of event comes, or until
  // none arrives within 10 seconds. The output is removed only after that, and callers read the
  // file once this function has returned.
  while (auto event = stream.next_recording_event(MonotonicClock::now() + 10s)) {
    events.push_back(*event);
    if (!std::holds_alternative<RecordingStarted>(*event)) break;
  }
  EXPECT_TRUE(stream.remove_recording_output().has_value());
  return events;
}

TEST_F(X11ScreenCaptureTest, RecordsTheDisplayIntoAPlayableH264Mp4) {
  fill(screen_->root, 0, 0, 1280, 800, kRed);
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto stream = capture_->create_stream(whole_display(), {.width = 1280, .height = 800});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;

  MonotonicClock::time_point before, after;
  auto events = record_briefly(**stream, file, before, after);
  // Exactly one start and one finish are expected; a failure event or a missed finish changes the
  // count or the type.
  ASSERT_EQ(events.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<RecordingStarted>(events[0]));
  const auto file_started = std::get<RecordingStarted>(events[0]).at;
  EXPECT_GE(file_started, before);
  EXPECT_LE(file_started, after);
  EXPECT_TRUE(std::holds_alternative<RecordingFinished>(events[1]));

  const MediaFacts facts = read_media(file, 100, 100);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.width, 1280);
  EXPECT_EQ(facts.height, 800);
  // The capture ran for about one second; the margin leaves room for the time that starting and
  // stopping take.
  EXPECT_NEAR(facts.duration_seconds, 1.0, 0.3);
  // The frame rate a loaded machine keeps is the benchmark's figure; here frames must keep coming.
  EXPECT_GE(facts.frames, 8);
  // The colour is read as luma and two chroma values, because that is how the video stores it.
  // Red's luma is 16 + 219 * 0.2126, about 63. The tolerance allows for lossy encoding.
  ASSERT_TRUE(facts.first_frame_yuv.has_value());
  // Pure red in BT.709 limited range is Y 63, U 102, V 240.
  EXPECT_NEAR((*facts.first_frame_yuv)[0], 63, 4);
  EXPECT_NEAR((*facts.first_frame_yuv)[1], 102, 4);
  EXPECT_NEAR((*facts.first_frame_yuv)[2], 240, 4);

  auto duration = capture_->media_duration(file);
  ASSERT_TRUE(duration.has_value());
  // The duration reported by the capture must match the one read from the file to a millisecond,
  // while the stream's own count below may differ by a tenth of a second.
  EXPECT_NEAR(duration->count(), facts.duration_seconds, 0.001);
  ASSERT_TRUE((*stream)->recorded_duration().has_value());
  EXPECT_NEAR((*stream)->recorded_duration()->count(), facts.duration_seconds, 0.1);
  EXPECT_FALSE(capture_->media_duration(folder.path() / "missing.mp4").has_value());
}

TEST_F(X11ScreenCaptureTest, WhatIsDrawnWhileRecordingReachesTheFile) {
  fill(screen_->root, 0, 0, 1280, 800, kRed);
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto stream = capture_->create_stream(whole_display(), {.width = 1280, .height = 800});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;
  ASSERT_TRUE((*stream)->add_recording_output(file).has_value());
  ASSERT_TRUE((*stream)->start_capture().has_value());
  std::this_thread::sleep_for(500ms);  // the still part of the recording under test
  // Odd edges: the change lands in the middle of chroma blocks.
  fill(screen_->root, 101, 61, 41, 41, kBlue);
  std::this_thread::sleep_for(500ms);
  // The file is read only after the capture has stopped and the output has been removed.
  ASSERT_TRUE((*stream)->stop_capture().has_value());
  ASSERT_TRUE((*stream)->remove_recording_output().has_value());

  // The change covers 101 to 141 by 61 to 101, so (110, 70) lies inside it: red in the first
  // frame, blue in the last.
  const MediaFacts facts = read_media(file, 110, 70);
  EXPECT_GE(facts.frames, 8);
  ASSERT_TRUE(facts.first_frame_yuv.has_value());
  ASSERT_TRUE(facts.last_frame_yuv.has_value());
  EXPECT_NEAR((*facts.first_frame_yuv)[0], 63, 4);  // red
  // Blue: Y 32, U 240, V 118.
  EXPECT_NEAR((*facts.last_frame_yuv)[0], 32, 6);
  EXPECT_NEAR((*facts.last_frame_yuv)[1], 240, 6);
  EXPECT_NEAR((*facts.last_frame_yuv)[2], 118, 6);
  // Just outside the change the picture stays red.
  const MediaFacts beside = read_media(file, 99, 59);
  ASSERT_TRUE(beside.last_frame_yuv.has_value());
  EXPECT_NEAR((*beside.last_frame_yuv)[0], 63, 6);
}

TEST_F(X11ScreenCaptureTest, RecordsEveryFrameTheClockAsksForWhileTheWholeAreaMoves) {
  test_support::MovingContent content(server_.display_name(), test_support::Motion::WholeScreen);
  // Without moving content the frame count below would say nothing about a busy screen, so the
  // test stops here if it does not run.
  ASSERT_TRUE(content.is_running());
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  // A small area keeps the encoder's share low, so a busy test machine still keeps up.
  auto stream = capture_->create_stream(
      whole_display(),
      {.width = 480, .height = 270, .max_frames_per_second = 30, .source_rect = Rect{100, 100, 480, 270}});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;
  MonotonicClock::time_point before, after;
  // The events are not needed here; the helper already checks that starting, stopping and removing
  // the output succeed.
  record_briefly(**stream, file, before, after);

  const MediaFacts facts = read_media(file, 10, 10);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.decoded_frames, facts.frames) << "some pictures do not decode";
  EXPECT_TRUE(facts.has_rising_timestamps);
  // At 30 frames per second a file of 1.0 s should hold 30 frames, and 29 to 31 pass. The count is
  // measured against the file's own duration, so a slow start or stop does not matter.
  EXPECT_NEAR(static_cast<double>(facts.frames), std::round(facts.duration_seconds * 30), 1)
      << facts.duration_seconds << " s";
}

TEST_F(X11ScreenCaptureTest, OddSizedAreaIsRecordedPaddedToEvenSize) {
  // The fill matches the recorded area exactly and the screen around it is black, so a pixel taken
  // from outside the area would show.
  fill(screen_->root, 200, 100, 101, 61, kBlue);
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto stream = capture_->create_stream(
      whole_display(), {.width = 101, .height = 61, .shows_cursor = false, .source_rect = Rect{200, 100, 101, 61}});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;
  MonotonicClock::time_point before, after;
  record_briefly(**stream, file, before, after);

  const MediaFacts facts = read_media(file, 50, 30);
  EXPECT_EQ(facts.codec, "h264");
  // Video with halved colour resolution needs even sides, so 101x61 grows by one column and one
  // row to 102x62.
  EXPECT_EQ(facts.width, 102);
  EXPECT_EQ(facts.height, 62);
  ASSERT_TRUE(facts.first_frame_yuv.has_value()) << "the file does not decode";
  // Pure blue in BT.709 limited range is Y 32, U 240, V 118.
  EXPECT_NEAR((*facts.first_frame_yuv)[0], 32, 6);
  EXPECT_NEAR((*facts.first_frame_yuv)[1], 240, 6);
  EXPECT_NEAR((*facts.first_frame_yuv)[2], 118, 6);
  // The padding pixel repeats its blue neighbours rather than showing black.
  const MediaFacts corner = read_media(file, 101, 61);
  // (101, 61) is the corner of the padded picture, one past the last captured pixel (100, 60) both
  // ways. Black would give a luma of 16, well outside the allowed 26 to 38.
  ASSERT_TRUE(corner.first_frame_yuv.has_value());
  EXPECT_NEAR((*corner.first_frame_yuv)[0], 32, 6);
}

TEST_F(X11ScreenCaptureTest, UnreachableServerRefusesCaptureWithItsDescription) {
  // Creating a capture for a server that cannot be reached does not fail by itself; the calls made
  // on it report the problem.
  X11ScreenCapture elsewhere(X11StreamOptions{.display_name = ":65000"});
  EXPECT_FALSE(elsewhere.has_capture_access());
  EXPECT_FALSE(elsewhere.request_capture_access());
  // The layout has no way to carry an error, so an unreachable server shows as a list without
  // displays.
  EXPECT_TRUE(elsewhere.display_layout().displays.empty());
  auto content = elsewhere.shareable_content();
  ASSERT_FALSE(content.has_value());
  EXPECT_EQ(content.error().display(), "cannot open the X display \":65000\"");
  // This one uses the working capture: the server answers, but no display has this id, so the
  // message names the display and not the connection.
  auto missing = capture_->display_filter({.display_id = 12345});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().display(), "display 12345 is not connected");
}

}  // namespace
}  // namespace vantorix::platform::linux
