#include "platform/linux/ffmpeg_video_pictures.h"

#include "support/temporary_folder.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A 3 s recording at 10 fps whose picture k has luma 16 + 6 k, encoded without loss with
// B-frames and a key frame every second, as recordings and imports have them.
fs::path numbered_recording(const fs::path& folder, const std::string& pixel_format = "yuv420p") {
  const fs::path file = folder / ("numbered-" + pixel_format + ".mp4");
  EXPECT_TRUE(test_support::make_media(
      file, {"-f", "lavfi", "-i", "color=c=black:s=64x32:r=10:d=3,format=yuv444p,geq=lum='16+6*N':cb=128:cr=128",
             "-c:v", "libx264", "-qp", "0", "-g", "10", "-bf", "2", "-pix_fmt", pixel_format}));
  return file;
}

std::uint8_t luma_at(VideoPictureReader& reader, milliseconds time) {
  auto picture = reader.picture_at(time);
  EXPECT_TRUE(picture) << picture.error().display();
  return picture ? picture->planes[0][picture->strides[0] * 16 + 32] : 0;
}

TEST(FfmpegVideoPictures, EachTimeShowsThePictureOfThatMomentForwardAcrossCutsAndBack) {
  test_support::TemporaryFolder folder;
  FfmpegVideoPictures pictures;
  auto reader = pictures.open(numbered_recording(folder.path()));
  ASSERT_TRUE(reader) << reader.error().display();
  EXPECT_EQ((*reader)->width(), 64U);
  EXPECT_EQ((*reader)->height(), 32U);
  struct Row {
    int ms;
    int picture;
  };
  // In the order asked: on in order, a moment between two pictures, a jump far ahead, back, past the end.
  const std::vector<Row> rows = {{0, 0}, {100, 1}, {399, 3}, {400, 4}, {433, 4}, {2950, 29}, {1000, 10}, {1050, 10},
                                 {0, 0}, {99'000, 29}};
  for (const Row& row : rows) {
    // Within the filter's rounding; neighbouring pictures are 6 apart.
    EXPECT_NEAR(luma_at(**reader, milliseconds(row.ms)), 16 + 6 * row.picture, 1) << row.ms << " ms";
  }
}

TEST(FfmpegVideoPictures, OtherPixelFormatsAreConvertedAndAFileWithoutVideoFails) {
  test_support::TemporaryFolder folder;
  FfmpegVideoPictures pictures;
  auto reader = pictures.open(numbered_recording(folder.path(), "yuv444p"));
  ASSERT_TRUE(reader) << reader.error().display();
  EXPECT_NEAR(luma_at(**reader, milliseconds(500)), 16 + 6 * 5, 1);
  auto picture = (*reader)->picture_at(milliseconds(500));
  ASSERT_TRUE(picture);
  EXPECT_NEAR(picture->planes[1][picture->strides[1] * 8 + 16], 128, 1);
  // Asked smaller, the picture comes shrunk, the same grey; never larger than it is.
  auto small = (*reader)->picture_at(milliseconds(500), {16, 8});
  ASSERT_TRUE(small);
  EXPECT_EQ((std::vector<std::uint32_t>{small->width, small->height}), (std::vector<std::uint32_t>{16, 8}));
  EXPECT_NEAR(small->planes[0][small->strides[0] * 4 + 8], 16 + 6 * 5, 1);
  auto large = (*reader)->picture_at(milliseconds(500), {128, 64});
  ASSERT_TRUE(large);
  EXPECT_EQ(large->width, 64U);

  const fs::path sound = folder.path() / "sound.m4a";
  ASSERT_TRUE(test_support::make_media(sound, {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"}));
  auto refused = pictures.open(sound);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "The recording holds no video that can be decoded.");
  EXPECT_FALSE(pictures.open(folder.path() / "missing.mp4"));
}

}  // namespace
}  // namespace vantorix::platform::linux
