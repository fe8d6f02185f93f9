/*
 * Tests how a screenshot reaches the disk: the bytes go into a hidden temporary file, which gets
 * its visible .png name only once it is written. The fixture's save runs open, write and name in
 * that order, and the tests on names, links and concurrent captures go through it. Two more take
 * the steps apart, to look at the folder in between or to drop the file unnamed. The rest cover
 * companion paths and the PNG writers, whose output is decoded again and compared with the source
 * pixels.
 */
#include "screenshots/files/new_screenshot_file.h"

#include "platform/image_codecs.h"
#include "common/atomic_file.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/files/screenshot_png.h"
#include "support/file_text.h"
#include "support/png_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;

// Answers an empty vector when the file cannot be opened, as the stream then has nothing to read.
std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of the folder's entries, hidden ones included.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order, so comparing with a list needs the sort.
  std::sort(names.begin(), names.end());
  return names;
}

class NewScreenshotFileTest : public ::testing::Test {
 protected:
  // Writes a new screenshot's bytes the way a capture does and answers the name it got.
  std::string save(std::string_view wished, std::string_view bytes = "png") {
    auto file = open_new_screenshot_file(folder.path(), wished);
    EXPECT_TRUE(file) << (file ? "" : file.error().display());
    // EXPECT records a failure and goes on, and ASSERT cannot be used in a function that returns a
    // value, so this return is what keeps the lines below from using a file that was not opened.
    if (!file) return "<failed>";
    EXPECT_TRUE(file->write(bytes));
    // The name is settled here and may carry a number, so callers must use the returned one, not
    // the wished one.
    auto name = name_new_screenshot_file(*file, folder.path(), wished);
    EXPECT_TRUE(name) << (name ? "" : name.error().display());
    if (!name) return "<failed>";
    EXPECT_EQ(test_support::read_file_text(folder.path() / *name), bytes);
    return *name;
  }

  test_support::TemporaryFolder folder;
};

TEST_F(NewScreenshotFileTest, NamesComeFromTheWishedNameAndTakenOnesGetTheNextNumber) {
  // The rows share one folder and depend on their order. "Report.png" loses its ending, finds
  // "Report" and "Report (2)" taken and gets (3); " .png.png " trims to nothing and falls back to
  // the default name, which the empty row before it has used, hence (2).
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Report", "Report.png"},
      {"Report", "Report (2).png"},
      {"Report.png", "Report (3).png"},
      {"a/b: c\nd", "a-b- c-d.png"},
      {"", "Vantorix Screenshot.png"},
      {" .png.png ", "Vantorix Screenshot (2).png"},
      {"X.annotations", "X.annotations.png"},
      {"X.original", "X.original (2).png"},  // "X.original.png" is a companion's name
      {"X.share.json", "X.share.json.png"},
  };
  for (const auto& [wished, expected] : cases) EXPECT_EQ(save(wished), expected) << wished;
}

TEST_F(NewScreenshotFileTest, ALinkInTheFolderIsNeverWrittenThrough) {
  test_support::TemporaryFolder outside;
  // Existence checks follow links and would call this name free, while a plain open for writing
  // would create planted.png outside the folder.
  fs::create_symlink(outside.path() / "planted.png", folder.path() / "Shot.png");   // dangling
  fs::create_symlink(outside.path() / "existing", folder.path() / "Shot (2).png");  // to a file
  test_support::write_file_text(outside.path() / "existing", "keep");
  EXPECT_EQ(save("Shot"), "Shot (3).png");
  EXPECT_FALSE(fs::exists(outside.path() / "planted.png"));
  EXPECT_EQ(test_support::read_file_text(outside.path() / "existing"), "keep");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "Shot.png"));
  EXPECT_FALSE(create_file_exclusively(folder.path() / "Shot.png"));  // not even through the exact name
}

TEST_F(NewScreenshotFileTest, ConcurrentCapturesNeverShareAFile) {
  std::vector<std::string> names(16);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each thread fills its own slot of a vector that does not grow, so no lock is needed; i is
    // copied because the loop goes on changing it. The differing bytes let save notice a file
    // overwritten by another thread.
    threads.emplace_back([&, i] { names[i] = save("Same", "shot " + std::to_string(i)); });
  }
  for (auto& thread : threads) thread.join();
  // std::unique only compares neighbours, so equal names must be sorted together first; it answers
  // the end when it found no duplicate.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(names_in(folder.path()), names);  // and no temporary file is left beside them
}

// A capture cut short leaves at most a hidden temporary file, never a listed screenshot that is
// empty or cut, and the next start sweeps it away.
TEST_F(NewScreenshotFileTest, AScreenshotIsListedOnlyOnceWholeAndACutOneIsSweptAway) {
  const platform::Image image = test_support::pattern_image(64, 48);
  auto file = open_new_screenshot_file(folder.path(), "Shot");
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_screenshot_png(*file, image));
  const std::string temporary = file->temporary_path().filename().string();
  EXPECT_TRUE(temporary.starts_with(".Shot.png.tmp-write-")) << temporary;
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{temporary});
  EXPECT_TRUE(list_screenshots(folder.path()).empty());

  // What a killed process leaves: the temporary file, half written, as it stands.
  const fs::path cut = folder.path() / temporary;
  const fs::path kept_cut = folder.path() / ("kept-" + temporary);
  // Naming the file takes the temporary one away, so a copy is set aside now, halved, and put back
  // under the old name afterwards.
  fs::copy_file(cut, kept_cut);
  fs::resize_file(kept_cut, fs::file_size(kept_cut) / 2);
  auto name = name_new_screenshot_file(*file, folder.path(), "Shot");
  ASSERT_TRUE(name);
  fs::rename(kept_cut, cut);  // the crash's leftover under the very name the writer used
  // Hidden and ending in .png, but without the ".tmp-write-" part: the sweep must not go by the
  // leading dot alone.
  test_support::write_file_text(folder.path() / ".Notes.png", "the user's own hidden file");

  common::remove_atomic_write_leftovers(folder.path());
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{".Notes.png", "Shot.png"}));
  const auto listed = list_screenshots(folder.path());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].file_name, "Shot.png");
  EXPECT_EQ(std::make_pair(listed[0].width, listed[0].height), std::make_pair(64u, 48u));
}

TEST_F(NewScreenshotFileTest, AnImageThatCannotBeEncodedLeavesNothing) {
  platform::Image empty;  // no pixels: the encoder refuses it
  auto file = open_new_screenshot_file(folder.path(), "Shot");
  ASSERT_TRUE(file);
  const auto written = write_screenshot_png(*file, empty);
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().display().starts_with(kCouldNotWriteImage)) << written.error().display();
  { [[maybe_unused]] const auto abandoned = std::move(*file); }
  // The block above moves the still unnamed file into a local that dies at once, and its temporary
  // file must go with it.
  EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(CompanionFiles, SidecarsSitBesideTheScreenshotUnderItsStem) {
  EXPECT_EQ(screenshot_sidecar_path("/s/Report.png", kShareEnding), fs::path("/s/Report.share.json"));
  EXPECT_EQ(screenshot_sidecar_path("/s/a.b.png", kOriginalEnding), fs::path("/s/a.b.original.png"));
  // A leading dot starts no extension, so the whole of ".hidden" is the stem.
  EXPECT_EQ(screenshot_sidecar_path("/s/.hidden", kAnnotationsEnding), fs::path("/s/.hidden.annotations.json"));
  EXPECT_TRUE(has_companion_ending("x.original.png"));
  EXPECT_FALSE(has_companion_ending("x.original (2).png"));
}

TEST(ScreenshotPng, TheFastWriterKeepsEveryPixelAndDropsAlpha) {
  test_support::TemporaryFolder folder;
  const platform::Image image = test_support::pattern_image(300, 200);
  auto file = create_file_exclusively(folder.path() / "shot.png");
  ASSERT_TRUE(file);
  ASSERT_TRUE(write_screenshot_png(*file, image));
  // The file object is still open here, so the bytes must have reached the disk by the time
  // write_screenshot_png returns.
  auto decoded = platform::decode_png(read_bytes(folder.path() / "shot.png"));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->channels, 3u);
  ASSERT_EQ(decoded->width, 300u);
  ASSERT_EQ(decoded->height, 200u);
  // Pixel i starts at byte i * 3 in the decoded image and at i * 4 in the source, which is why the
  // channel count is asserted first.
  for (std::size_t i = 0; i < std::size_t{300} * 200; ++i) {
    ASSERT_EQ(decoded->pixels[i * 3], image.rgba[i * 4]) << i;
    ASSERT_EQ(decoded->pixels[i * 3 + 1], image.rgba[i * 4 + 1]) << i;
    ASSERT_EQ(decoded->pixels[i * 3 + 2], image.rgba[i * 4 + 2]) << i;
  }
}

TEST(ScreenshotPng, EncodePngFileWritesColoursOfTransparentPixelsAsTheyAre) {
  test_support::TemporaryFolder folder;
  // Both pixels have alpha 0, yet their colours must come back unchanged. A 2 by 1 image takes 8
  // bytes; the ninth is ignored.
  const std::vector<std::uint8_t> rgba = {10, 20, 30, 0, 40, 50, 60, 0, 7};  // a trailing partial pixel
  ASSERT_TRUE(encode_png_file(folder.path() / "a.png", 2, 1, rgba));
  auto decoded = platform::decode_png(read_bytes(folder.path() / "a.png"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}));
}

TEST(ScreenshotPng, EncodePngFileRefusesSizesThatDoNotFitThePixels) {
  test_support::TemporaryFolder folder;
  // 16 bytes are four pixels: 3 by 3 would need 36 bytes, and the other two sizes have no area.
  const std::vector<std::uint8_t> four(16, 0);
  for (const auto& [width, height] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 4}, {4, 0}, {3, 3}}) {
    const auto written = encode_png_file(folder.path() / "bad.png", width, height, four);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().display().starts_with("Could not write the image: ")) << written.error().display();
    EXPECT_FALSE(fs::exists(folder.path() / "bad.png"));
  }
  // 2 by 2 fits the 16 bytes, so only the missing folder can make this call fail.
  const auto no_folder = encode_png_file(folder.path() / "missing" / "a.png", 2, 2, four);
  ASSERT_FALSE(no_folder);
  EXPECT_TRUE(no_folder.error().display().starts_with("File error: "));
}

}  // namespace
}  // namespace vantorix::screenshots
