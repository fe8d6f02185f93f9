/*
 * Encodes a synthetic second of picture and tone through the export encoder and reads the file
 * back to compare codecs, size, frame count, colour and sound. encode_second() feeds frames and
 * audio in turn, sends what is left of the tone, then finishes the file before it is opened for
 * reading. The second test covers input that must be refused: an odd width, a frame of the wrong
 * size and an export without frames.
 */
#include "platform/linux/ffmpeg_export_encoder.h"

#include "support/media_facts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;

struct Row {
  ExportContainer container;
  const char* file_name;
  const char* video_codec;
  const char* audio_codec;
};

// A second at 30 fps of a picture red on the left and blue on the right, with a second of a tone
// sent in uneven chunks, as the interface sends them.

test_support::MediaFacts encode_second(const Row& row, const std::filesystem::path& file) {
  FfmpegExportEncoders encoders;
  auto encoder = encoders.open({row.container, kWidth, kHeight, 30, 2'000'000, 128'000}, file);
  EXPECT_TRUE(encoder.has_value()) << encoder.error().display();
  if (!encoder) return {};
  // BT.709 limited range: red is Y 63, U 102, V 240; blue is Y 32, U 240, V 118.
  std::vector<std::uint8_t> yuv(std::size_t{kWidth} * kHeight * 3 / 2);
  // The planes lie one after another: 64 × 48 = 3072 luma bytes, then 768 for U from offset 3072
  // and 768 for V from 3840, 4608 in all.
  const std::size_t luma = std::size_t{kWidth} * kHeight;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const bool left = x < kWidth / 2;
      yuv[std::size_t{y} * kWidth + x] = left ? 63 : 32;
      // One chroma value serves a block of 2 × 2 pixels and is written at its even corner: x = 2,
      // y = 2 gives index 1 × 32 + 1 = 33 in each chroma plane.
      if (y % 2 == 0 && x % 2 == 0) {
        const std::size_t chroma = std::size_t{y / 2} * (kWidth / 2) + x / 2;
        yuv[luma + chroma] = left ? 102 : 240;
        yuv[luma + luma / 4 + chroma] = left ? 240 : 118;
      }
    }
  }
  std::vector<float> tone;
  for (int sample = 0; sample < kExportAudioRate; ++sample) {
    const auto value = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * sample / kExportAudioRate));
    tone.push_back(value);
    tone.push_back(value);
  }
  std::size_t sent = 0;
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_TRUE((*encoder)->add_frame(yuv, frame == 0).has_value());
    // A full chunk is 1601 left and right pairs, so a pair is never split between calls, and the
    // minimum stops the chunk at the tone's end.
    const std::size_t chunk = std::min<std::size_t>(tone.size() - sent, 2 * 1601);
    EXPECT_TRUE((*encoder)->add_audio(std::span(tone).subspan(sent, chunk)).has_value());
    sent += chunk;
  }
  EXPECT_TRUE((*encoder)->add_audio(std::span(tone).subspan(sent)).has_value());
  auto finished = (*encoder)->finish();
  EXPECT_TRUE(finished.has_value()) << finished.error().display();
  return test_support::read_media(file, 8, 24);
}

TEST(FfmpegExportEncoder, WritesEachContainerWithItsCodecsPicturesAndSound) {
  const Row rows[] = {
      {ExportContainer::Mp4, "out.mp4", "h264", "aac"},
      {ExportContainer::Mov, "out.mov", "h264", "aac"},
      {ExportContainer::Webm, "out.webm", "vp9", "opus"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file_name);
    test_support::TemporaryFolder folder;
    const auto facts = encode_second(row, folder.path() / row.file_name);
    EXPECT_EQ(facts.codec, row.video_codec);
    EXPECT_EQ(facts.width, static_cast<int>(kWidth));
    EXPECT_EQ(facts.height, static_cast<int>(kHeight));
    EXPECT_EQ(facts.frames, 30);
    ASSERT_TRUE(facts.first_frame_yuv.has_value());
    // The red half where it was given: planes in the wrong order would not read back as red.
    EXPECT_NEAR((*facts.first_frame_yuv)[0], 63, 6);
    // The codecs lose some detail, so a small range is allowed; swapped chroma planes would read
    // about 240 and 102 and miss it by far.
    EXPECT_NEAR((*facts.first_frame_yuv)[1], 102, 8);
    EXPECT_NEAR((*facts.first_frame_yuv)[2], 240, 8);
    ASSERT_EQ(facts.audio.size(), 1U);
    EXPECT_EQ(facts.audio[0].codec, row.audio_codec);
    EXPECT_NEAR(facts.audio[0].decoded_seconds, 1.0, 0.05);
    EXPECT_GT(facts.audio[0].peak, 0.3F);
  }
}

TEST(FfmpegExportEncoder, RefusesOddSizesWrongFramesAndAnEmptyFile) {
  test_support::TemporaryFolder folder;
  FfmpegExportEncoders encoders;
  EXPECT_FALSE(encoders.open({ExportContainer::Mp4, 63, 48, 30, 1'000'000, 0}, folder.path() / "odd.mp4").has_value());
  auto encoder = encoders.open({ExportContainer::Mp4, kWidth, kHeight, 30, 1'000'000, 0}, folder.path() / "a.mp4");
  ASSERT_TRUE(encoder.has_value());
  std::vector<std::uint8_t> short_frame(16);
  EXPECT_EQ((*encoder)->add_frame(short_frame, true).error().display(), "A frame of the export has the wrong size.");
  // The refused frame does not count, so finishing now reports an export with no frames.
  EXPECT_EQ((*encoder)->finish().error().display(), "The export has no frames.");
}

}  // namespace
}  // namespace vantorix::platform::linux
