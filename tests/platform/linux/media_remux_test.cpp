#include "platform/linux/media_remux.h"

#include "platform/linux/media_probe.h"
#include "platform/linux/mp4_writer.h"
#include "platform/linux/video_frame_converter.h"
#include "support/media_facts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr int kFramesPerSecond = 30;

// Writes `seconds` of video at 30 frames a second, each second a flat grey 40 brighter than the
// one before, with a steady tone; finished as at a stop, or left as a killed process leaves it.
// The frames numbered in `key_frames` are key frames, as the capture makes those where the content
// changes.
enum class Ending { Finished, Killed };
void write_recording(const fs::path& file, int seconds, Ending ending, const std::vector<int>& key_frames = {}) {
  auto writer = Mp4Writer::open(file, {.width = kWidth, .height = kHeight, .frames_per_second = kFramesPerSecond}, 1);
  ASSERT_TRUE(writer.has_value()) << writer.error().description;
  VideoFrameConverter converter(kWidth, kHeight);
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  std::vector<float> tone(std::size_t{kAudioSampleRate} / kFramesPerSecond * kAudioChannels);
  for (std::size_t s = 0; s < tone.size(); ++s) {
    tone[s] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(s / 2) / kAudioSampleRate));
  }
  for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
    std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(40 + 40 * (i / kFramesPerSecond)));
    const BgraFrame frame{pixels.data(), kWidth, kHeight, std::size_t{kWidth} * 4};
    const auto at = std::chrono::nanoseconds(std::int64_t{i} * 1'000'000'000 / kFramesPerSecond);
    auto picture = converter.convert(frame);
    ASSERT_TRUE(picture.has_value());
    const bool is_key = std::find(key_frames.begin(), key_frames.end(), i) != key_frames.end();
    (*picture)->pict_type = is_key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    ASSERT_TRUE(writer->write_video(std::move(*picture), at).has_value());
    ASSERT_TRUE(writer->write_audio(0, tone, at).has_value());
  }
  if (ending == Ending::Finished) {
    ASSERT_TRUE(writer->finish().has_value());
  }
}

TEST(MediaRemux, AFinishedRecordingIsAnOrdinaryMp4ThatStatesItsLength) {
  test_support::TemporaryFolder folder;
  const fs::path file = folder.path() / "screen.mp4";
  write_recording(file, 3, Ending::Finished);
  EXPECT_FALSE(is_fragmented_mp4(file));
  auto facts = probe_media(file);
  ASSERT_TRUE(facts.has_value()) << facts.error().display();
  EXPECT_NEAR(facts->duration.count(), 3.0, 0.1);
  EXPECT_TRUE(facts->has_video);
  EXPECT_EQ(facts->width, kWidth);
  const auto decoded = test_support::read_media(file, 0, 0);
  EXPECT_EQ(decoded.frames, 90);
  ASSERT_EQ(decoded.audio.size(), 1u);
  EXPECT_NEAR(decoded.audio[0].decoded_seconds, 3.0, 0.1);
}

// A killed recording leaves whole fragments and perhaps part of one; cut anywhere, the copy
// holds every picture before the cut and decodes without an error.
TEST(MediaRemux, AFileCutShortByACrashCopiesUpToTheCut) {
  test_support::TemporaryFolder folder;
  const fs::path killed = folder.path() / "killed.mp4";
  write_recording(killed, 3, Ending::Killed);
  ASSERT_TRUE(is_fragmented_mp4(killed));
  const auto size = fs::file_size(killed);
  struct Row {
    double kept_fraction;
    double least_seconds;
  };
  for (const Row row : {Row{1.0, 2.4}, Row{0.75, 1.4}, Row{0.5, 0.9}, Row{0.3, 0.4}}) {
    const fs::path cut = folder.path() / "cut.mp4";
    fs::copy_file(killed, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, static_cast<std::uintmax_t>(static_cast<double>(size) * row.kept_fraction));
    auto copied = remux_media(cut, cut, {}, {});
    ASSERT_TRUE(copied.has_value()) << row.kept_fraction << ": " << copied.error().display();
    EXPECT_FALSE(is_fragmented_mp4(cut));
    const auto facts = probe_media(cut);
    ASSERT_TRUE(facts.has_value());
    EXPECT_GE(facts->duration.count(), row.least_seconds) << row.kept_fraction;
    const auto decoded = test_support::read_media(cut, 0, 0);
    EXPECT_GE(decoded.frames, row.least_seconds * kFramesPerSecond) << row.kept_fraction;
    EXPECT_TRUE(decoded.last_frame_yuv.has_value());
  }
}

TEST(MediaRemux, AFileWithNothingPlayableIsRefusedAndLeftAsItWas) {
  test_support::TemporaryFolder folder;
  const fs::path killed = folder.path() / "killed.mp4";
  write_recording(killed, 3, Ending::Killed);
  fs::resize_file(killed, 600);  // the header without a fragment
  auto copied = remux_media(killed, killed, {}, {});
  ASSERT_FALSE(copied.has_value());
  EXPECT_EQ(fs::file_size(killed), 600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A recording paused from 1 s to 2 s: key frames where the content changed, and every two
// seconds. Each stretch starts at its first key frame and ends on a picture that decodes alone;
// sound is cut alike.
TEST(MediaRemux, KeptStretchesAreJoinedEachFromItsFirstKeyFrame) {
  test_support::TemporaryFolder folder;
  const fs::path source = folder.path() / "screen.mp4";
  write_recording(source, 4, Ending::Finished, {30, 60});
  const fs::path output = folder.path() / "quick.mp4";
  const MediaRange kept[] = {{0ms, 1000ms}, {2000ms, 3000ms}};
  auto copied = remux_media(source, output, kept, {});
  ASSERT_TRUE(copied.has_value()) << copied.error().display();
  const auto decoded = test_support::read_media(output, 0, 0);
  EXPECT_EQ(decoded.frames, 60);
  EXPECT_NEAR(decoded.duration_seconds, 2.0, 0.05);
  ASSERT_TRUE(decoded.first_frame_yuv && decoded.last_frame_yuv);
  EXPECT_NEAR((*decoded.first_frame_yuv)[0], 40 * 219 / 255 + 16, 4);
  EXPECT_NEAR((*decoded.last_frame_yuv)[0], 120 * 219 / 255 + 16, 4);
  ASSERT_EQ(decoded.audio.size(), 1u);
  EXPECT_NEAR(decoded.audio[0].decoded_seconds, 2.0, 0.06);

  // A stretch without a key frame of its own adds nothing.
  const MediaRange mid_picture[] = {{1500ms, 1900ms}};
  EXPECT_FALSE(remux_media(source, output, mid_picture, {}).has_value());

  // Without a key frame at its end, a stretch loses the pictures that would need what follows.
  const MediaRange ends_mid_group[] = {{0ms, 500ms}};
  ASSERT_TRUE(remux_media(source, output, ends_mid_group, {}).has_value());
  const auto cut_short = test_support::read_media(output, 0, 0);
  EXPECT_LE(cut_short.frames, 15);
  EXPECT_GE(cut_short.frames, 12);
}

TEST(MediaRemux, AStopRequestEndsTheCopyWithoutAFile) {
  test_support::TemporaryFolder folder;
  const fs::path source = folder.path() / "screen.mp4";
  write_recording(source, 1, Ending::Finished);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(remux_media(source, folder.path() / "copy.mp4", {}, stop.get_token()).has_value());
  EXPECT_FALSE(fs::exists(folder.path() / "copy.mp4"));
}

}  // namespace
}  // namespace vantorix::platform::linux
