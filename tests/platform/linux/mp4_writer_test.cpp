#include "platform/linux/mp4_writer.h"

#include "platform/linux/video_frame_converter.h"
#include "support/media_facts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;

// A tone of `length` starting at `since_start` on the file's timeline.
struct Chunk {
  std::chrono::milliseconds since_start;
  std::chrono::milliseconds length;
};

// Writes a second of video at 30 frames a second and the given audio chunks, then reads it back.
test_support::MediaFacts write_and_read(const std::vector<Chunk>& chunks) {
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto writer = Mp4Writer::open(file, {.width = kWidth, .height = kHeight, .frames_per_second = 30}, 1);
  EXPECT_TRUE(writer.has_value()) << writer.error().description;
  if (!writer) return {};
  VideoFrameConverter converter(kWidth, kHeight);
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4, 0x80);
  const BgraFrame frame{pixels.data(), kWidth, kHeight, std::size_t{kWidth} * 4};
  std::size_t next_chunk = 0;
  for (int i = 0; i < 30; ++i) {
    const auto at = std::chrono::milliseconds(i * 1000 / 30);
    EXPECT_TRUE(writer->write_video(std::move(*converter.convert(frame)), at).has_value());
    // Audio is handed over as it would arrive: interleaved with the frames around its time.
    while (next_chunk < chunks.size() && chunks[next_chunk].since_start <= at + 33ms) {
      const auto& chunk = chunks[next_chunk++];
      const auto count = static_cast<std::size_t>(chunk.length.count() * kAudioSampleRate / 1000);
      std::vector<float> samples(count * kAudioChannels);
      for (std::size_t s = 0; s < count; ++s) {
        const float value = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(s) / kAudioSampleRate));
        samples[2 * s] = samples[2 * s + 1] = value;
      }
      EXPECT_TRUE(writer->write_audio(0, samples, chunk.since_start).has_value());
    }
  }
  EXPECT_TRUE(writer->finish().has_value());
  return test_support::read_media(file, 0, 0);
}

std::vector<Chunk> steady(std::chrono::milliseconds from, std::chrono::milliseconds to) {
  std::vector<Chunk> chunks;
  for (auto at = from; at < to; at += 20ms) chunks.push_back({at, 20ms});
  return chunks;
}

TEST(Mp4Writer, AudioChunksAreLaidOnTheFilesTimeline) {
  struct Row {
    const char* name;
    std::vector<Chunk> chunks;
    double expected_seconds;
  };
  std::vector<Chunk> with_gap = steady(0ms, 400ms);
  for (const auto& chunk : steady(700ms, 1000ms)) with_gap.push_back(chunk);
  std::vector<Chunk> overlapping = steady(0ms, 600ms);
  for (const auto& chunk : steady(300ms, 700ms)) overlapping.push_back(chunk);  // 300 ms heard twice
  const Row rows[] = {
      {"steady", steady(0ms, 1000ms), 1.0},
      {"a silent gap is padded", with_gap, 1.0},
      // Behind by more than 100 ms: dropped until the chunks come within 100 ms (at 500 ms).
      {"a chunk far behind is cut", overlapping, 0.8},
      {"sound before time zero is dropped", {{-200ms, 300ms}, {100ms, 100ms}}, 0.2},
      {"jitter within 100 ms keeps chunks back to back", {{0ms, 100ms}, {150ms, 100ms}, {180ms, 100ms}}, 0.3},
  };
  for (const auto& row : rows) {
    const auto facts = write_and_read(row.chunks);
    ASSERT_EQ(facts.audio.size(), 1u) << row.name;
    // AAC adds one frame of priming, and the last frame is padded to 1024 samples.
    EXPECT_NEAR(facts.audio[0].decoded_seconds, row.expected_seconds, 0.05) << row.name;
    EXPECT_GT(facts.audio[0].peak, 0.4f) << row.name;
  }
}

// What a process killed mid-recording leaves is the file as far as it was written: it must hold
// every picture but those of the fragment being collected (the last half second begun), however
// many pictures the encoder's look-ahead and threads would otherwise hold back.
TEST(Mp4Writer, AFileCutOffMidRecordingLagsByLessThanAFragment) {
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto writer = Mp4Writer::open(file, {.width = kWidth, .height = kHeight, .frames_per_second = 30}, 0);
  ASSERT_TRUE(writer.has_value()) << writer.error().description;
  VideoFrameConverter converter(kWidth, kHeight);
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4, 0x80);
  const BgraFrame frame{pixels.data(), kWidth, kHeight, std::size_t{kWidth} * 4};
  constexpr int kFrames = 66;  // up to 2.17 s
  constexpr int kOnDisk = 60;  // those before 2.0 s, where the last fragment was closed
  for (int i = 0; i < kFrames; ++i) {
    pixels[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(i);  // every picture differs
    ASSERT_TRUE(writer->write_video(std::move(*converter.convert(frame)), std::chrono::milliseconds(i * 1000 / 30)));
  }
  const auto cut = folder.path() / "cut.mp4";
  std::filesystem::copy_file(file, cut);
  const auto facts = test_support::read_media(cut, 0, 0);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_GE(facts.frames, kOnDisk) << "frames on disk of " << kFrames << " written";
}

TEST(Mp4Writer, FileThatCannotBeCreatedIsAnAttachFailure) {
  auto writer = Mp4Writer::open("/nonexistent-folder/screen.mp4", {.width = kWidth, .height = kHeight}, 0);
  ASSERT_FALSE(writer.has_value());
  EXPECT_EQ(writer.error().failure, StreamFailure::AttachOutput);
  EXPECT_EQ(writer.error().description, "cannot create /nonexistent-folder/screen.mp4: No such file or directory");
}

}  // namespace
}  // namespace vantorix::platform::linux
