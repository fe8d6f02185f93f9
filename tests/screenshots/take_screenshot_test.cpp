#include "screenshots/capture/take_screenshot.h"

#include "library/library_fixture.h"
#include "platform/image_codecs.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/stack/capture_drag.h"
#include "screenshots/stack/drag_image.h"
#include "settings/capture.h"
#include "support/file_text.h"
#include "support/png_fixtures.h"
#include "support/stack_desktop_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using settings::CaptureSource;

// A file that cannot be opened gives an empty vector, not an exception, so the failure shows up
// later when the bytes are decoded.
std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returning text lets a failed comparison print the size that was found, and bytes that do not
// decode still give a comparable value.
std::string size_of(const std::vector<std::uint8_t>& png) {
  const auto decoded = platform::decode_png(png);
  return decoded ? std::to_string(decoded->width) + " x " + std::to_string(decoded->height) : "not a PNG";
}

class TakeScreenshotTest : public ::testing::Test {
 protected:
  TakeScreenshotTest()
      : folder(fixture.root() / "Screenshots"), stack(CaptureStack::load(fixture.home().data_home() / "app")) {
    auto& capture = desktop.fake_capture();
    // Display 1 has two pixels to the point, and window 70 is the one window that can be found.
    // Tests that need a missing window use another id.
    capture.set_content({.displays = {{.id = 1, .bounds = {0, 0, 1440, 900}, .pixel_scale = 2.0}},
                         .windows = {{.id = 70, .title = "Notes", .frame = {10, 10, 300, 200}, .is_on_screen = true}},
                         .applications = {{4242, "Vantorix"}}});
    // 64 x 32 pixels is what an area of 32 x 16 points needs at scale 2, so the picture fits the
    // request in the area test.
    capture.set_image(test_support::pattern_image(64, 32));
  }

  common::Result<SavedScreenshot> take(std::optional<CaptureSource> source, std::string_view name = "Shot") {
    return take_screenshot(folder, stack, desktop, source, name);
  }

  // Members are built in this order: folder and stack take their paths from the fixture, so it has
  // to stay above them.
  library::test::LibraryFixture fixture;
  fs::path folder;
  test_support::StackDesktopStandIn desktop;
  CaptureStack stack;
};

TEST_F(TakeScreenshotTest, AnAreaBecomesAPngInTheFolderAndACardOnItsDisplay) {
  const auto saved = take(CaptureSource{settings::AreaSelection{1, 100, 50, 32, 16, std::nullopt, std::nullopt}});
  ASSERT_TRUE(saved) << saved.error().display();
  EXPECT_EQ(saved->file_name, "Shot.png");
  EXPECT_EQ(saved->path, (folder / "Shot.png").string());
  EXPECT_EQ(saved->width, 64u);
  EXPECT_EQ(saved->height, 32u);
  const auto stills = desktop.fake_capture().still_settings();
  ASSERT_EQ(stills.size(), 1u);
  EXPECT_FALSE(stills[0].shows_cursor);
  EXPECT_EQ(stills[0].width, 64u);  // 32 points at scale 2
  EXPECT_EQ(stills[0].source_rect, (platform::Rect{100, 50, 32, 16}));
  auto png = platform::decode_png(read_bytes(folder / "Shot.png"));
  ASSERT_TRUE(png);
  // An RGB picture has three bytes a pixel, so byte 15 is the red of the sixth pixel in the first
  // row. With an alpha channel the index would have to be 4 * 5.
  EXPECT_EQ(png->pixels[3 * 5], 5);  // pixel (5, 0) is red 5

  // This copies the card list, and the lock is released at the end of the statement.
  const auto cards = stack.guarded().lock()->cards;
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].capture.title, "Shot");
  EXPECT_EQ(cards[0].capture.display_id, 1u);
  EXPECT_EQ(cards[0].capture.kind, settings::CaptureKind::Screenshot);
}

TEST_F(TakeScreenshotTest, AHiddenOrPathLikeNameStillGivesAListedFileInTheFolder) {
  const CaptureSource area{settings::AreaSelection{1, 0, 0, 32, 16, std::nullopt, std::nullopt}};
  for (const std::string_view name : {".hidden", "..", "../escaped"}) {
    const auto saved = take(area, name);
    ASSERT_TRUE(saved) << saved.error().display();
    EXPECT_EQ(fs::path(saved->path).parent_path(), folder) << name;
    EXPECT_FALSE(saved->file_name.starts_with(".")) << name;
  }
  // Leading dots and the slash turn into dashes: "../escaped" has two dots and a slash, hence
  // three dashes. Sorting makes the comparison independent of the order in which the folder is
  // listed.
  std::vector<std::string> listed;
  for (const auto& entry : list_screenshots(folder)) listed.push_back(entry.file_name);
  std::ranges::sort(listed);
  EXPECT_EQ(listed, (std::vector<std::string>{"---escaped.png", "--.png", "-hidden.png"}));
}

TEST_F(TakeScreenshotTest, WindowsAndMissingSourcesGiveCardsWithoutADisplay) {
  for (const auto& source :
       std::vector<std::optional<CaptureSource>>{std::nullopt, CaptureSource{settings::WindowTarget{70}}}) {
    ASSERT_TRUE(take(source));
    EXPECT_EQ(stack.guarded().lock()->cards.back().capture.display_id, std::nullopt);
  }
  // Both captures asked for the name "Shot"; the second found Shot.png taken and got a number
  // instead of replacing it.
  EXPECT_TRUE(fs::exists(folder / "Shot (2).png"));
}

TEST_F(TakeScreenshotTest, AFailedCaptureLeavesNoFile) {
  desktop.fake_capture().set_image(common::AppError::message("the X server went away"));
  const auto saved = take(std::nullopt);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().display(), "The screenshot failed: the X server went away");
  // is_empty throws for a path that does not exist, so this also requires the folder itself to be
  // there after the failed capture.
  EXPECT_TRUE(fs::is_empty(folder));
  const auto gone = take(CaptureSource{settings::WindowTarget{99}});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().display(), "That window is no longer open. Choose it again.");
}

TEST_F(TakeScreenshotTest, AScreenshotWhoseCardCannotShowStaysInTheFolder) {
  // The card is created after the file is written, so the caller gets an error although the
  // picture has been kept.
  desktop.fail_next_creation("no display");
  const auto saved = take(std::nullopt);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().display(), "Could not show the capture: no display");
  EXPECT_TRUE(fs::exists(folder / "Shot.png"));
}

TEST_F(TakeScreenshotTest, ACardTakesItsShareLinkFromTheShareRecord) {
  // The record must be in place before the capture, because the card picks up the link when it is
  // made. It is found by the screenshot's name without the extension.
  fs::create_directories(folder);
  test_support::write_file_text(folder / "Shot.share.json", R"({"shareUrl":"https://v.test/s/1","uploadedAt":1})");
  ASSERT_TRUE(take(std::nullopt));
  EXPECT_EQ(stack.guarded().lock()->cards.back().capture.share_url, "https://v.test/s/1");
}

TEST(DragImage, ThePictureIsAtMost160PixelsOnItsLongerSide) {
  test_support::TemporaryFolder folder;
  struct Case {
    std::uint32_t width, height;
    int channels;
    std::uint32_t out_width, out_height;
  };
  // 1600 x 900 shrinks by ten to 160 x 90, and smaller pictures keep their size. For 1 x 2000 the
  // width would scale to 0.08, so it is held at one pixel.
  const std::vector<Case> cases = {
      {1600, 900, 3, 160, 90}, {100, 50, 4, 100, 50}, {1, 2000, 3, 1, 160}, {7, 3, 1, 7, 3}};
  for (const auto& c : cases) {
    test_support::write_bytes(folder.path() / "a.png", test_support::plain_png(c.width, c.height, c.channels, 77));
    const auto png = drag_image_png(folder.path() / "a.png");
    ASSERT_TRUE(png) << c.width;
    const auto decoded = platform::decode_png(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->channels, 4u);
    EXPECT_EQ(decoded->width, c.out_width);
    EXPECT_EQ(decoded->height, c.out_height);
    // The result is RGBA whatever the source has: a source with four channels keeps its own alpha,
    // the others become opaque.
    const std::uint8_t alpha = c.channels == 4 ? 77 : 255;
    EXPECT_EQ(std::vector<std::uint8_t>(decoded->pixels.begin(), decoded->pixels.begin() + 4),
              (std::vector<std::uint8_t>{77, 77, 77, alpha}));
  }
  test_support::write_file_text(folder.path() / "b.png", "not a png");
  EXPECT_EQ(drag_image_png(folder.path() / "b.png"), std::nullopt);
  EXPECT_EQ(drag_image_png(folder.path() / "missing.png"), std::nullopt);
}

TEST_F(TakeScreenshotTest, DraggingNeedsAReadyFileInTheFolderOfItsKind) {
  const auto saved = take(std::nullopt);
  ASSERT_TRUE(saved);
  const std::string id = stack.guarded().lock()->cards.back().capture.id;
  auto drag = prepare_capture_drag(stack, folder, fixture.library(), id);
  ASSERT_TRUE(drag) << drag.error().display();
  EXPECT_EQ(drag->file, folder / "Shot.png");
  EXPECT_EQ(size_of(drag->image_png), "64 x 32");

  // The file still exists, so the drag goes ahead; a picture that cannot be decoded costs the
  // preview, not the drag.
  test_support::write_file_text(folder / "Shot.png", "no longer a png");
  drag = prepare_capture_drag(stack, folder, fixture.library(), id);
  ASSERT_TRUE(drag);
  EXPECT_EQ(size_of(drag->image_png), "64 x 64");  // the built-in icon

  {
    // The braces release the lock before prepare_capture_drag is given the same stack.
    auto fields = stack.guarded().lock();
    fields->cards.back().capture.path = (fixture.home().home() / "elsewhere.png").string();
  }
  test_support::write_file_text(fixture.home().home() / "elsewhere.png", "x");
  EXPECT_EQ(prepare_capture_drag(stack, folder, fixture.library(), id).error().display(), "Not a Vantorix screenshot");
  // The path still lies outside the folder, but now the message is about the missing file:
  // existence is checked before the place.
  fs::remove(fixture.home().home() / "elsewhere.png");
  EXPECT_EQ(prepare_capture_drag(stack, folder, fixture.library(), id).error().display(), "That file is not ready");
  EXPECT_EQ(prepare_capture_drag(stack, folder, fixture.library(), "closed").error().display(), "That card is closed");
}

}  // namespace
}  // namespace vantorix::screenshots
