/*
 * Checks which pieces of the screen an X11 frame source hands over from one grab to the next. One
 * connection belongs to the source and a second one does the drawing, as another program would.
 * Each test settles the screen, grabs once to set a starting point, makes one known change, and
 * looks for the part that holds a given pixel. Because a grab reports what changed since the grab
 * before it, the number and order of grabs matter as much as the drawing.
 */
#include "platform/linux/x11_frame_source.h"

#include "platform/linux/x11_display_layout.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;

class X11FrameSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto executable = test_support::find_program("Xvfb");
    if (!executable) GTEST_SKIP() << "Xvfb is not installed; the X11 capture tests need it";
    ASSERT_EQ(server_.start(*executable, 320, 200), "");
    auto connection = X11Connection::open(server_.display_name());
    ASSERT_TRUE(connection.has_value()) << connection.error().display();
    connection_.emplace(std::move(*connection));
    // Drawing goes through its own connection, so the source has to learn of the changes from the
    // server and not from its own requests.
    drawing_.reset(xcb_connect(server_.display_name().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(drawing_.get()), 0);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(drawing_.get())).data->root;
  }

  // Builds a source for the main display, replacing whatever display id the caller's content
  // holds. Without an area the frame covers the whole display; with one, frame coordinates start
  // at the area's corner.
  X11FrameSource source(DisplayContent content, std::optional<Rect> area = std::nullopt) {
    content.display_id = *read_display_layout(*connection_).main_display_id;
    auto created = X11FrameSource::create(*connection_, {.content = content}, area);
    EXPECT_TRUE(created.has_value());
    return std::move(*created);
  }

  // Waits until the server has handled every drawing request sent so far.
  void sync() {
    // The server handles one client's requests in order, so the reply to this query can only
    // arrive after the earlier requests are done. Waiting for the reply also flushes what xcb
    // still has buffered.
    Reply<xcb_get_input_focus_reply_t> answer(
        xcb_get_input_focus_reply(drawing_.get(), xcb_get_input_focus(drawing_.get()), nullptr));
  }

  void fill(xcb_drawable_t drawable, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
            std::uint32_t rgb) {
    const xcb_gcontext_t gc = xcb_generate_id(drawing_.get());
    // The RGB value is used directly as the pixel value, which fits a true-colour screen with red
    // in the high byte.
    xcb_create_gc(drawing_.get(), gc, drawable, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t rectangle{x, y, width, height};
    xcb_poly_fill_rectangle(drawing_.get(), drawable, gc, 1, &rectangle);
    xcb_free_gc(drawing_.get(), gc);
    sync();
  }

  // A mapped red top-level window that says which process it belongs to.
  xcb_window_t show_window(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                           std::uint32_t pid) {
    xcb_connection_t* c = drawing_.get();
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t colour[] = {kRed};
    // With a background pixel set, the server itself paints the window red when it is mapped, so
    // no drawing request is needed.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root_, x, y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, colour);
    // The process id is set before the window is mapped, so the window never appears without an
    // owner.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(c, window);
    sync();
    return window;
  }

  xcb_atom_t atom(const std::string& name) {
    // The 0 means the atom is created when no client has used the name yet, so the reply carries a
    // valid atom on a fresh server too.
    Reply<xcb_intern_atom_reply_t> answer(xcb_intern_atom_reply(
        drawing_.get(), xcb_intern_atom(drawing_.get(), 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return answer->atom;
  }

  test_support::XvfbServer server_;
  std::optional<X11Connection> connection_;
  ConnectionHandle drawing_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};

// Unwraps a grab that should consist of parts. An empty list means nothing changed, so a failed
// grab or a whole frame is recorded as a test failure before the empty list is returned; otherwise
// it would pass for an unchanged screen.
std::vector<BgraPart> parts_of(const common::Result<FrameChanges>& changes) {
  EXPECT_TRUE(changes.has_value());
  if (!changes || !std::holds_alternative<std::vector<BgraPart>>(*changes)) {
    ADD_FAILURE() << "a whole frame where parts were expected";
    return {};
  }
  return std::get<std::vector<BgraPart>>(*changes);
}

// The part that holds frame pixel (x, y), if any.
const BgraPart* part_holding(const std::vector<BgraPart>& parts, std::uint32_t x, std::uint32_t y) {
  // The result points into the given list. When the list is a temporary, the pointer may only be
  // compared with null in the same expression.
  for (const BgraPart& part : parts) {
    if (x >= part.x && x < part.x + part.pixels.width && y >= part.y && y < part.y + part.pixels.height) return &part;
  }
  return nullptr;
}

TEST_F(X11FrameSourceTest, AfterAWholeFrameOnlyWhatChangedIsGrabbed) {
  struct Row {
    const char* name;
    std::optional<Rect> area;
    std::int16_t fill_x, fill_y;     // on the root window
    std::uint32_t frame_x, frame_y;  // where the fill starts in the frame
  };
  // The second row fills from (187, 101) on the root, which is (87, 51) in an area starting at
  // (100, 50). Ten rows from 51 end at 60, the last row of the 61-high area, so the odd bottom
  // edge is covered too.
  const Row rows[] = {
      {"the whole display", std::nullopt, 33, 21, 33, 21},
      {"an odd-sized area", Rect{100, 50, 101, 61}, 187, 101, 87, 51},
  };
  for (const Row& row : rows) {
    // Clears the red square of the previous row, so each row starts from a black screen.
    fill(root_, 0, 0, 320, 200, 0);
    // A new source per row, since only a source's first grab is expected to be whole.
    X11FrameSource display = source({}, row.area);
    auto first = display.grab_changes({});
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(std::holds_alternative<BgraFrame>(*first)) << row.name << ": the first grab is whole";
    EXPECT_TRUE(parts_of(display.grab_changes({})).empty()) << row.name << ": nothing was drawn";

    fill(root_, row.fill_x, row.fill_y, 10, 10, kRed);
    const auto parts = parts_of(display.grab_changes({}));
    ASSERT_FALSE(parts.empty()) << row.name;
    for (const BgraPart& part : parts) {
      // The fills start at odd positions, such as 33 and 21, so a part that holds them must begin
      // at an even position before them, such as 32 and 20.
      EXPECT_EQ(part.x % 2, 0u) << row.name;
      EXPECT_EQ(part.y % 2, 0u) << row.name;
    }
    for (std::uint32_t dy = 0; dy < 10; ++dy) {
      for (std::uint32_t dx = 0; dx < 10; ++dx) {
        const std::uint32_t x = row.frame_x + dx;
        const std::uint32_t y = row.frame_y + dy;
        const BgraPart* part = part_holding(parts, x, y);
        ASSERT_NE(part, nullptr) << row.name << ": the fill at " << x << "," << y << " is not grabbed";
        // The stride counts bytes per row and the position is relative to the part's own corner.
        // Bytes run blue, green, red, so the red fill reads as 0, 0, 255.
        const std::uint8_t* pixel =
            part->pixels.pixels + (y - part->y) * part->pixels.stride + std::size_t{x - part->x} * 4;
        ASSERT_EQ((std::array<std::uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), (std::array<std::uint8_t, 3>{0, 0, 255}))
            << row.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(X11FrameSourceTest, CursorMovesAndExcludedWindowsAreGrabbedAfresh) {
  const auto own = static_cast<std::uint32_t>(getpid());
  // Beneath the left-out window, and drawn to where it covers it.
  const xcb_window_t under = show_window(190, 110, 60, 50, 2222);
  // Left out, and painted over again when what lies beneath it changes.
  show_window(200, 120, 40, 30, own);
  // Kept, and drawn to while the exclusion keeps every window's picture off screen.
  const xcb_window_t kept = show_window(20, 120, 40, 30, 1111);
  // (50, 50) lies outside all three windows, so a grab around the cursor cannot be mistaken for a
  // change in one of them.
  xcb_warp_pointer(drawing_.get(), XCB_WINDOW_NONE, root_, 0, 0, 0, 0, 50, 50);
  sync();

  X11FrameSource display = source({.excluded_process_ids = {static_cast<std::int32_t>(own)}});
  const Overlays cursor{.has_cursor = true};
  ASSERT_TRUE(display.grab_changes(cursor).has_value());
  // The server repaints the windows it has just redirected off screen: that may still be told once.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  (void)display.grab_changes(cursor);
  const auto still = parts_of(display.grab_changes(cursor));
  EXPECT_EQ(part_holding(still, 220, 135), nullptr) << "nothing changed beneath the excluded window";
  EXPECT_EQ(part_holding(still, 50, 50), nullptr) << "the cursor did not move";
  EXPECT_EQ(part_holding(still, 30, 130), nullptr) << "nothing was drawn in the kept window";

  // Window position (25, 20) is (215, 130) on the root, and the fill reaches (224, 139). That lies
  // wholly inside the left-out window at 200 to 239 by 120 to 149, and it includes the checked
  // pixel (220, 135).
  fill(under, 25, 20, 10, 10, 0x00FF00);  // hidden by the excluded window
  bool repainted = false;
  // The change may reach the source a little later. Each grab uses up the changes it reports, so
  // every one of the ten attempts has to be examined.
  for (int attempt = 0; attempt < 10 && !repainted; ++attempt) {
    repainted = part_holding(parts_of(display.grab_changes(cursor)), 220, 135) != nullptr;
    if (!repainted) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  EXPECT_TRUE(repainted) << "the excluded window is painted over again when the window beneath drew";

  // This fill covers (25, 125) to (34, 134) on the root, around the checked pixel (30, 130).
  fill(kept, 5, 5, 10, 10, 0x0000FF);
  EXPECT_NE(part_holding(parts_of(display.grab_changes(cursor)), 30, 130), nullptr) << "drawing in the kept window";

  xcb_warp_pointer(drawing_.get(), XCB_WINDOW_NONE, root_, 0, 0, 0, 0, 120, 60);
  sync();
  // Both places must come from the same grab: the old one to remove the cursor from the frame, the
  // new one to show it.
  const auto moved = parts_of(display.grab_changes(cursor));
  EXPECT_NE(part_holding(moved, 50, 50), nullptr) << "where the cursor was";
  EXPECT_NE(part_holding(moved, 120, 60), nullptr) << "where the cursor is";
}

TEST_F(X11FrameSourceTest, WithACompositingManagerEveryFrameIsWhole) {
  // Whoever owns _NET_WM_CM_S0 is the compositing manager, which may draw where DAMAGE cannot see.
  const xcb_window_t manager = show_window(0, 0, 1, 1, 1111);
  // The selection is taken before the source is created, so the manager is already there at the
  // source's first grab.
  xcb_set_selection_owner(drawing_.get(), manager, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
  sync();
  X11FrameSource display = source({});
  // The first grab is whole in any case. It is the second and third, with nothing drawn in
  // between, that show parts are not used here.
  for (int grab = 0; grab < 3; ++grab) {
    auto changes = display.grab_changes({});
    ASSERT_TRUE(changes.has_value());
    EXPECT_TRUE(std::holds_alternative<BgraFrame>(*changes)) << "grab " << grab;
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
