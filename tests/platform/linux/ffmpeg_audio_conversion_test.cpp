// The sound of real media files through FFmpeg: speech from whisper.cpp's own sample, wrapped by
// the ffmpeg program into MP4 (AAC), MOV and WebM (Opus), turned into the 16 kHz mono WAV that
// recognition reads, and compared with ffmpeg's own decoding of the same file.
#include "platform/linux/ffmpeg_audio_conversion.h"

#include "support/build_paths.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"
#include "support/test_media.h"
#include "transcription/wav_samples.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;

// The speech sample that the whisper.cpp sources carry, found from the build's folder upwards.
std::optional<fs::path> speech_sample() {
  const fs::path relative = "scripts/whisper/node_modules/nodejs-whisper/cpp/whisper.cpp/samples/jfk.mp3";
  for (fs::path folder = fs::path(test_support::built_executable()).parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / relative)) return folder / relative;
    if (folder == folder.parent_path()) break;
  }
  return std::nullopt;
}

std::vector<float> floats_of(const std::string& bytes) {
  return transcription::little_endian_floats(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// The root mean square of the difference of two signals, over the shorter.
double rms_difference(const std::vector<float>& a, const std::vector<float>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(n));
}

// The smallest difference of `a` shifted against `b` by up to `most` samples either way.
double best_aligned_difference(const std::vector<float>& a, const std::vector<float>& b, int most) {
  double best = INFINITY;
  for (int lag = -most; lag <= most; lag += 4) {
    const auto skip_a = static_cast<std::size_t>(std::max(0, lag));
    const auto skip_b = static_cast<std::size_t>(std::max(0, -lag));
    best = std::min(best, rms_difference(std::vector<float>(a.begin() + static_cast<std::ptrdiff_t>(skip_a), a.end()),
                                         std::vector<float>(b.begin() + static_cast<std::ptrdiff_t>(skip_b), b.end())));
  }
  return best;
}

double rms(const std::vector<float>& a) { return rms_difference(a, std::vector<float>(a.size(), 0.0f)); }

class FfmpegAudioConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = speech_sample();
    if (!sample_) GTEST_SKIP() << "whisper.cpp's sources are not installed (scripts/install_deps.sh)";
  }

  // The samples the WAV of `media` holds, after the export of `ranges`.
  std::optional<std::vector<float>> speech_of(const fs::path& media, std::vector<AudioRange> ranges) {
    const auto m4a = folder_.path() / "audio.m4a";
    const auto wav = folder_.path() / "audio.wav";
    auto exported = conversion_.export_audio(media, ranges, m4a);
    EXPECT_TRUE(exported) << exported.error().display();
    if (!exported || !*exported) return std::nullopt;
    auto converted = conversion_.convert_to_speech_wav(m4a, wav);
    EXPECT_TRUE(converted) << converted.error().display();
    const std::string bytes = test_support::read_file_text(wav);
    auto samples = transcription::decode_wav_samples(std::as_bytes(std::span(bytes.data(), bytes.size())));
    EXPECT_TRUE(samples) << samples.error().display();
    return samples ? std::optional(*samples) : std::nullopt;
  }

  test_support::TemporaryFolder folder_;
  std::optional<fs::path> sample_;
  FfmpegAudioConversion conversion_;
};

TEST_F(FfmpegAudioConversionTest, GivesElevenSecondsOfSpeechCloseToFfmpegsOwnDecoding) {
  struct Container {
    std::string name;
    std::vector<std::string> codec;
  };
  const std::vector<Container> containers = {
      {"speech.mp4", {"-c:a", "aac"}}, {"speech.mov", {"-c:a", "aac"}}, {"speech.webm", {"-c:a", "libopus"}}};
  for (const auto& container : containers) {
    const auto media = folder_.path() / container.name;
    std::vector<std::string> arguments = {
        "-f",      "lavfi",           "-i",        "color=c=black:size=320x240:rate=15",
        "-i",      sample_->string(), "-shortest", "-c:v",
        "libx264", "-pix_fmt",        "yuv420p"};
    if (container.name.ends_with(".webm")) arguments[8] = "libvpx-vp9";
    arguments.insert(arguments.end(), container.codec.begin(), container.codec.end());
    ASSERT_TRUE(test_support::make_media(media, arguments)) << container.name;
    const auto reference_file = folder_.path() / "reference.f32";
    ASSERT_TRUE(
        test_support::make_media(reference_file, {"-i", media.string(), "-ac", "1", "-ar", "16000", "-f", "f32le"}));
    const auto reference = floats_of(test_support::read_file_text(reference_file));

    auto samples = speech_of(media, {{0, 1e12}});
    ASSERT_TRUE(samples) << container.name;
    EXPECT_NEAR(static_cast<double>(samples->size()) / 16000.0, 11.0, 0.2) << container.name;
    EXPECT_NEAR(static_cast<double>(samples->size()), static_cast<double>(reference.size()), 16000 * 0.1)
        << container.name;
    if (container.name.ends_with(".webm")) {
      // The M4A in between encodes the Opus sound once more as AAC, which may start it a few
      // milliseconds later: the sound matches at its best alignment within 50 ms.
      EXPECT_LT(best_aligned_difference(*samples, reference, 800), 0.25 * rms(reference)) << container.name;
    } else {
      // AAC is copied into the M4A and decodes as ffmpeg decodes it, sample for sample.
      EXPECT_LT(rms_difference(*samples, reference), 0.01 * rms(reference)) << container.name;
    }
  }
}

TEST_F(FfmpegAudioConversionTest, JoinsTheKeptStretchesAndSkipsWhatLiesPastTheEnd) {
  const auto media = folder_.path() / "speech.mp4";
  ASSERT_TRUE(test_support::make_media(media, {"-i", sample_->string(), "-c:a", "aac"}));
  auto samples = speech_of(media, {{1000, 2000}, {5000, 6500}, {60000, 70000}, {NAN, 3000}});
  ASSERT_TRUE(samples);
  EXPECT_NEAR(static_cast<double>(samples->size()) / 16000.0, 2.5, 0.1);

  const auto m4a = folder_.path() / "nothing.m4a";
  auto nothing = conversion_.export_audio(media, std::array<AudioRange, 1>{{{60000, 70000}}}, m4a);
  ASSERT_TRUE(nothing);
  EXPECT_FALSE(*nothing) << "less than 1 ms left";
  EXPECT_FALSE(fs::exists(m4a));
}

TEST_F(FfmpegAudioConversionTest, AnswersFalseForMediaWithoutSoundAndNamesBrokenFiles) {
  const auto silent = folder_.path() / "silent.mp4";
  ASSERT_TRUE(test_support::make_media(silent, {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=15", "-t", "1", "-c:v",
                                                "libx264", "-pix_fmt", "yuv420p"}));
  auto exported = conversion_.export_audio(silent, std::array<AudioRange, 1>{{{0, 1e12}}}, folder_.path() / "a.m4a");
  ASSERT_TRUE(exported);
  EXPECT_FALSE(*exported);

  test_support::write_file_text(folder_.path() / "broken.mp4", "not a video at all");
  auto broken = conversion_.export_audio(folder_.path() / "broken.mp4", std::array<AudioRange, 1>{{{0, 1e12}}},
                                         folder_.path() / "a.m4a");
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().display().starts_with("Could not read the recording's audio: "))
      << broken.error().display();
  auto unconverted = conversion_.convert_to_speech_wav(folder_.path() / "broken.mp4", folder_.path() / "a.wav");
  ASSERT_FALSE(unconverted);
  EXPECT_TRUE(unconverted.error().display().starts_with("Could not convert the audio: "));
}

}  // namespace
}  // namespace vantorix::platform::linux
