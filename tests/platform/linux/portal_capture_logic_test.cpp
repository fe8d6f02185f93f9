/*
 * Exercises the decisions around screen capture through the desktop portal with plain values in
 * place of a live portal. The first tests map portal answers to failures and pick a cursor mode;
 * the token tests use real files in temporary folders. The pixel tests build tiny pictures whose
 * values encode their position, so a wrong offset, stride or channel order shows up as a wrong
 * number. The permission tests join the pieces: a stub portal records the token given with each
 * request, and the stored token is checked afterwards.
 */
#include "platform/linux/desktop_session.h"
#include "platform/linux/portal_outcome.h"
#include "platform/linux/portal_permission.h"
#include "platform/linux/portal_restore_token.h"
#include "platform/linux/portal_screenshot.h"
#include "platform/linux/stream_pixels.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

// Code 0 is success and yields no error, 1 means the person declined, and other codes, here 2 and
// 7, count as failures. The action passed in must reappear in the failure text.
TEST(PortalOutcome, ResponseCodesBecomeTheirFailures) {
  EXPECT_EQ(portal_response_error(0, "start"), std::nullopt);
  const auto declined = portal_response_error(1, "start the screen sharing");
  ASSERT_TRUE(declined);
  EXPECT_EQ(declined->failure, PortalFailure::Declined);
  EXPECT_NE(declined->description.find("declined"), std::string::npos);
  for (std::uint32_t code : {2u, 7u}) {
    const auto failed = portal_response_error(code, "select the sources");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->failure, PortalFailure::Failed);
    EXPECT_NE(failed->description.find("select the sources"), std::string::npos);
  }
}

// The least version itself is accepted, so the comparison must not shut out the boundary.
TEST(PortalOutcome, OldPortalsAreUnavailable) {
  ASSERT_TRUE(screen_cast_version_error(1));
  EXPECT_EQ(screen_cast_version_error(1)->failure, PortalFailure::Unavailable);
  EXPECT_EQ(screen_cast_version_error(kLeastScreenCastVersion), std::nullopt);
  EXPECT_EQ(screen_cast_version_error(5), std::nullopt);
}

// Metadata wins whenever it is offered, whatever the setting says. Without it the setting chooses
// between embedded and hidden, and if that mode is missing the one on offer is taken. With nothing
// on offer the result is 0.
TEST(PortalOutcome, CursorModePrefersMetadataThenWhatTheSettingsAsk) {
  struct Case {
    std::uint32_t available;
    bool shows_cursor;
    std::uint32_t chosen;
  };
  const std::array cases{
      Case{kCursorHidden | kCursorEmbedded | kCursorMetadata, false, kCursorMetadata},
      Case{kCursorHidden | kCursorEmbedded | kCursorMetadata, true, kCursorMetadata},
      Case{kCursorHidden | kCursorEmbedded, true, kCursorEmbedded},
      Case{kCursorHidden | kCursorEmbedded, false, kCursorHidden},
      Case{kCursorEmbedded, false, kCursorEmbedded},  // only what is offered can be asked for
      Case{kCursorHidden, true, kCursorHidden},
      Case{0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_cursor_mode(c.available, c.shows_cursor), c.chosen)
        << "available " << c.available << ", shows cursor " << c.shows_cursor;
  }
}

TEST(PortalRestoreToken, IsKeptForItsOwnerOnlyAndReadBack) {
  test_support::TemporaryFolder folder;
  // The test does not create the "data" folder itself: loading must cope with its absence, and
  // storing must make it.
  const PortalRestoreToken token(folder.path() / "data" / "screen-cast-token");
  EXPECT_EQ(token.load(), std::nullopt);
  ASSERT_TRUE(token.store("a1b2c3d4-0000-4000-8000-feedfacecafe"));
  EXPECT_EQ(token.load(), "a1b2c3d4-0000-4000-8000-feedfacecafe");
  struct stat facts {};
  ASSERT_EQ(::stat((folder.path() / "data" / "screen-cast-token").c_str(), &facts), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(facts.st_mode & 0777, 0600u);

  ASSERT_TRUE(token.store("second"));  // a new token replaces the old one
  EXPECT_EQ(token.load(), "second");
  ASSERT_TRUE(token.forget());
  EXPECT_EQ(token.load(), std::nullopt);
  EXPECT_TRUE(token.forget());  // nothing to forget is no failure
}

TEST(PortalRestoreToken, DamagedFilesReadAsNoToken) {
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen-cast-token";
  const PortalRestoreToken token(file);
  // The explicit length of 7 keeps the zero byte inside the last string; without it the text would
  // end at "bin".
  for (const std::string& damaged :
       {std::string(), std::string("two words"), std::string(600, 'a'), std::string("bin\0ary", 7)}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(token.load(), std::nullopt) << damaged.size() << " bytes";
  }
  // A token that would be refused on reading is already refused on storing.
  EXPECT_FALSE(token.store("with\nnewline"));
}

TEST(StreamPixels, EveryOrderIsCopiedAsBgrxFromItsArea) {
  // A 3 × 2 source whose pixel (x, y) is blue 10x+y, green 100, red 200, in each order's places.
  struct Case {
    PixelOrder order;
    // Each entry is a byte index within the four-byte pixel; the index left out is the padding
    // byte.
    std::array<std::size_t, 3> places;  // of blue, green, red
  };
  for (const Case& c : {Case{PixelOrder::Bgrx, {0, 1, 2}}, Case{PixelOrder::Rgbx, {2, 1, 0}},
                        Case{PixelOrder::Xrgb, {3, 2, 1}}, Case{PixelOrder::Xbgr, {1, 2, 3}}}) {
    std::vector<std::uint8_t> source(3 * 2 * 4 + 8, 0);  // rows of 16 bytes: 4 bytes of padding
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        std::uint8_t* p = source.data() + y * 16 + x * 4;
        p[c.places[0]] = static_cast<std::uint8_t>(10 * x + y);
        p[c.places[1]] = 100;
        p[c.places[2]] = 200;
      }
    }
    std::vector<std::uint8_t> target(2 * 2 * 4, 0);
    // The area starts at column 1, so column 0 is skipped: the blue values are 10 and 20 in the
    // first row, 11 and 21 in the second. The source stride of 16 is wider than its 12 bytes of
    // pixels, which catches code that takes rows to be packed.
    copy_as_bgrx(c.order, source.data(), 16, PixelArea{1, 0, 2, 2}, BgraFrame{target.data(), 2, 2, 8});
    const std::vector<std::uint8_t> expected{10, 100, 200, 0xff, 20, 100, 200, 0xff,
                                             11, 100, 200, 0xff, 21, 100, 200, 0xff};
    for (std::size_t i = 0; i < target.size(); ++i) {
      // The source padding is 0. The other orders get 0xff written there, while Bgrx keeps the 0.
      if (i % 4 == 3 && c.order == PixelOrder::Bgrx) continue;  // padding copied as it is
      EXPECT_EQ(target[i], expected[i]) << "order " << static_cast<int>(c.order) << ", byte " << i;
    }
  }
}

TEST(StreamPixels, CursorPicturesBecomePremultipliedArgbWhereverTheirAlphaSits) {
  // One pixel of red 200, green 100, blue 50 at half alpha (128), and one transparent white.
  const std::vector<std::uint8_t> rgba{200, 100, 50, 128, 255, 255, 255, 0};
  const std::vector<std::uint8_t> argb_bytes{128, 200, 100, 50, 0, 255, 255, 255};
  // Each colour is multiplied by 128/255: 200 becomes 100 (0x64), 100 becomes 50 (0x32) and 50
  // becomes 25 (0x19). Alpha goes in the top byte, and the transparent white loses its colour
  // altogether.
  const std::vector<std::uint32_t> expected{0x80643219, 0x00000000};
  EXPECT_EQ(premultiplied_argb(PixelOrder::Rgbx, rgba.data(), 8, 2, 1), expected);
  EXPECT_EQ(premultiplied_argb(PixelOrder::Xrgb, argb_bytes.data(), 8, 2, 1), expected);
}

TEST(StreamPixels, AreasOfTheDisplayAreScaledToTheStreamAndClipped) {
  struct Case {
    std::optional<Rect> source_rect;
    // No area means that nothing of the display is left to show.
    std::optional<PixelArea> area;
  };
  // A display of 1280 × 720 points streamed at 2560 × 1440 pixels (scale 2).
  const std::array cases{
      Case{std::nullopt, PixelArea{0, 0, 2560, 1440}},
      Case{Rect{100, 50, 200, 100}, PixelArea{200, 100, 400, 200}},
      Case{Rect{10.25, 10.75, 1, 1}, PixelArea{20, 21, 3, 3}},  // fractional edges take whole pixels
      Case{Rect{1200, 700, 200, 200}, PixelArea{2400, 1400, 160, 40}},
      Case{Rect{-50, -50, 100, 100}, PixelArea{0, 0, 100, 100}},
      Case{Rect{1300, 0, 10, 10}, std::nullopt},  // beside the display
      Case{Rect{0, 0, 0, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stream_crop(2560, 1440, 1280, 720, c.source_rect), c.area)
        << (c.source_rect ? c.source_rect->x : -1) << ", " << (c.source_rect ? c.source_rect->y : -1);
  }
  // A stream or a display without a size has no scale, so there is no area either.
  EXPECT_EQ(stream_crop(0, 0, 1280, 720, std::nullopt), std::nullopt);
  EXPECT_EQ(stream_crop(1280, 720, 0, 0, Rect{0, 0, 10, 10}), std::nullopt);
}

TEST(StreamPixels, AWindowKeepsItsShapeInTheFrameBetweenBlackBars) {
  struct Case {
    std::uint32_t width, height;  // of the picture, in a 1280 × 720 frame
    // Holds the canvas width and height, then the picture's left and top offset in it.
    Letterbox box;
  };
  // The picture is not scaled; the canvas grows in one direction until it has the frame's shape.
  // For 800 × 600 the width becomes 600 · 1280 / 720, rounded to 1067, and the left bar is half of
  // the extra 267, rounded down to 133. For 1920 × 400 the height becomes 1080, with 340 above.
  const std::array cases{
      Case{640, 360, {640, 360, 0, 0}},       // the frame's shape
      Case{641, 360, {641, 360, 0, 0}},       // within a pixel of it
      Case{800, 600, {1067, 600, 133, 0}},    // taller: bars beside it
      Case{1920, 400, {1920, 1080, 0, 340}},  // wider: bars above and below
      Case{0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(letterbox(c.width, c.height, 1280, 720), c.box) << c.width << "×" << c.height;
  // A frame without a size gives no shape to match, so the picture keeps its own.
  EXPECT_EQ(letterbox(800, 600, 0, 0), (Letterbox{800, 600, 0, 0}));

  // A 2 × 2 picture on a 4 × 2 canvas: one black column either side.
  std::vector<std::uint8_t> pixels(2 * 2 * 4, 0xff);
  const BgraFrame picture{.pixels = pixels.data(), .width = 2, .height = 2, .stride = 8};
  std::vector<std::uint8_t> canvas;
  // The caller supplies the canvas storage, which must stay alive and unchanged while the returned
  // frame is in use.
  const BgraFrame laid = letterboxed(picture, letterbox(2, 2, 4, 2), canvas);
  ASSERT_EQ(laid.width, 4u);
  ASSERT_EQ(laid.height, 2u);
  for (std::uint32_t row = 0; row < 2; ++row) {
    for (std::uint32_t column = 0; column < 4; ++column) {
      const std::uint8_t expected = column == 0 || column == 3 ? 0x00 : 0xff;
      EXPECT_EQ(laid.pixels[row * laid.stride + column * 4], expected) << row << ", " << column;
    }
  }
  // Comparing pointers proves that a picture needing no bars is handed back without a copy.
  EXPECT_EQ(letterboxed(picture, letterbox(2, 2, 2, 2), canvas).pixels, pixels.data());  // as it is
}

TEST(PortalScreenshot, TheDisplaysPartOfTheDesktopPictureIsCut) {
  // Two displays side by side, 4 × 2 points each, in a desktop picture of 16 × 4 pixels (scale 2);
  // pixel (x, y) has red x and green y.
  Image desktop{.width = 16, .height = 4, .rgba = std::vector<std::uint8_t>(16 * 4 * 4)};
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) {
      std::uint8_t* p = desktop.rgba.data() + (y * 16 + x) * 4;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[3] = 255;
    }
  }
  // The main display sits at the origin, so the one to its left has a negative x. The desktop
  // picture starts at the leftmost display, which means 4 must be added to a point's x before
  // scaling: x 0 falls on pixel (0 + 4) · 2 = 8.
  const DisplayInfo left{.id = 1, .bounds = {-4, 0, 4, 2}, .pixel_scale = 2};
  const DisplayInfo right{.id = 2, .bounds = {0, 0, 4, 2}, .pixel_scale = 2};
  const DisplayLayout layout{.displays = {left, right}, .main_display_id = 2};

  auto whole = display_part(desktop, layout, right, {.width = 8, .height = 4});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->rgba[0], 8);  // the right display starts at the picture's pixel 8
  EXPECT_EQ(whole->rgba[(3 * 8 + 7) * 4], 15);
  EXPECT_EQ(whole->rgba[(3 * 8 + 7) * 4 + 1], 3);

  // The source rectangle counts from the display's own corner: point (1, 1) of the left display is
  // pixel (2, 2) of the desktop picture.
  auto area = display_part(desktop, layout, left, {.width = 2, .height = 2, .source_rect = Rect{1, 1, 1, 1}});
  ASSERT_TRUE(area);
  EXPECT_EQ(area->rgba[0], 2);
  EXPECT_EQ(area->rgba[1], 2);
  EXPECT_EQ(area->rgba[3], 255);

  // The display is 4 points wide, so a rectangle starting at 10 misses it and there is nothing to
  // return.
  EXPECT_FALSE(display_part(desktop, layout, right, {.width = 2, .height = 2, .source_rect = Rect{10, 0, 1, 1}}));
}

// What a portal that always fails saw of the requests made of it.
struct RefusingPortal {
  PortalFailure failure;
  // One entry per request in the order made, empty where the request carried no token.
  std::vector<std::optional<std::string>> tokens_given{};

  // The returned function holds a pointer to this object, so the object must outlive it and stay
  // where it is.
  ScreenCastStarter starter() {
    return [this](const ScreenCastRequest& request) -> common::Result<std::unique_ptr<ScreenCastSession>, PortalError> {
      tokens_given.push_back(request.restore_token);
      return PortalError{failure, "refused"};
    };
  }
};

TEST(PortalPermission, ATokenThePortalFailsOnIsForgottenAndThePersonAskedAgain) {
  test_support::TemporaryFolder folder;
  const PortalRestoreToken token(folder.path() / "screen-cast.token");
  ASSERT_TRUE(token.store("stale-token"));
  RefusingPortal portal{PortalFailure::Failed};
  const auto session = start_display_cast(token, false, portal.starter());
  ASSERT_FALSE(session);
  // The first request carries the stored token; after it fails, a second goes out without one.
  // That fails too, and no third attempt follows.
  EXPECT_EQ(portal.tokens_given, (std::vector<std::optional<std::string>>{"stale-token", std::nullopt}));
  EXPECT_EQ(token.load(), std::nullopt);
}

// Neither failure says anything against the token, so there is no second request and the token
// stays for next time. Each round has its own folder, so nothing carries over from the one before.
TEST(PortalPermission, ACancelledDialogOrAMissingPortalKeepsTheTokenAndAsksOnce) {
  for (const PortalFailure failure : {PortalFailure::Declined, PortalFailure::Unavailable}) {
    test_support::TemporaryFolder folder;
    const PortalRestoreToken token(folder.path() / "screen-cast.token");
    ASSERT_TRUE(token.store("kept-token"));
    RefusingPortal portal{failure};
    const auto session = start_display_cast(token, true, portal.starter());
    ASSERT_FALSE(session);
    EXPECT_EQ(session.error().failure, failure);
    EXPECT_EQ(portal.tokens_given, (std::vector<std::optional<std::string>>{"kept-token"}));
    EXPECT_EQ(token.load(), "kept-token");
  }
}

TEST(DesktopSession, ThePortalIsUsedWhereX11CannotSeeOtherWindows) {
  struct Case {
    std::string_view wayland, x;
    bool x_answers, is_xwayland, needs_portal;
  };
  // Taken together, the rows ask for the portal when a Wayland display is named, unless an X
  // server answers that is not XWayland. An X display name alone decides nothing: ":1" is named
  // but does not answer, so the portal is still needed.
  const std::array cases{
      Case{"", ":0", true, false, false},            // an X11 session
      Case{"", "", false, false, false},             // no desktop at all: X11 says why
      Case{"wayland-0", "", false, false, true},     // Wayland without XWayland
      Case{"wayland-0", ":0", true, true, true},     // Wayland with XWayland
      Case{"wayland-0", ":1", false, false, true},   // an X display named but not answering
      Case{"wayland-0", ":99", true, false, false},  // a full X server beside Wayland (a nested Xvfb)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(needs_desktop_portal(c.wayland, c.x, c.x_answers, c.is_xwayland), c.needs_portal)
        << "WAYLAND_DISPLAY=" << c.wayland << " DISPLAY=" << c.x;
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
