// A project's audio on its way to samples: the interface's stored samples, the media files in
// their order, the WAV reader's bounds, and what is left on disk afterwards.
#include "transcription/audio_preparation.h"
#include "transcription/wav_samples.h"

#include "library/library_fixture.h"
#include "platform/fake/fake_audio_conversion.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using test_support::read_file_text;
using test_support::write_file_text;

// The samples' bytes as they lie in memory, four to a float in the machine's own byte order. The
// same form serves as the body of a WAV data chunk and as the content of transcript-audio.f32. The
// string is built by size, so zero bytes inside it are kept.
std::string floats(std::initializer_list<float> values) {
  std::string bytes(values.size() * 4, '\0');
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

// Appends the low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// An odd body gets a padding byte that its size field does not count: "abc" is written with size 3
// but takes four bytes, so a reader must round up to find the next chunk. Passing `declared` puts
// a false size in the field and drops the padding, which lets a case end its file exactly where
// the body ends.
std::string chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> declared = {}) {
  std::string out = id;
  put_u32(out, declared.value_or(static_cast<std::uint32_t>(body.size())));
  out += body;
  if (body.size() % 2 == 1 && !declared) out.push_back('\0');
  return out;
}
// Sets just the tag, the channel count and the bits per sample, and leaves the other fields, the
// sample rate among them, at zero. The tag takes two bytes, so 0xFFFE becomes FE FF; channels and
// bits are written as one byte each and must stay below 256.
std::string format_chunk(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits) {
  std::string body(16, '\0');
  body[0] = static_cast<char>(tag & 0xFF);
  body[1] = static_cast<char>(tag >> 8);
  body[2] = static_cast<char>(channels);
  body[14] = static_cast<char>(bits);
  return chunk("fmt ", body);
}
// The RIFF size counts the four bytes of "WAVE" and the chunks, but not the eight bytes before
// them.
std::string wav(const std::string& chunks) {
  std::string out = "RIFF";
  put_u32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}
common::Result<std::vector<float>> decode(const std::string& file) {
  return decode_wav_samples(std::as_bytes(std::span(file.data(), file.size())));
}

TEST(WavSamples, ReadsFloatDataWhereverItsChunksLead) {
  struct Case {
    std::string name;
    std::string file;
    std::vector<float> samples;  // empty: the failure below
    std::string failure;
  };
  // Four samples for one channel. Read as two channels they are two frames, averaged to (0.5 -
  // 0.5) / 2 = 0 and (0.25 + 0.75) / 2 = 0.5.
  const std::string data = chunk("data", floats({0.5f, -0.5f, 0.25f, 0.75f}));
  // The oversized data chunk holds ten bytes, so two whole samples are expected and the trailing
  // "xy" is dropped. A size of 0xFFFFFFF0 would wrap around if added to an offset in 32 bits, and
  // must end in an error rather than a jump backwards. The "too short" text needs its explicit
  // length because it contains zero bytes.
  const std::vector<Case> cases = {
      {"plain", wav(format_chunk(3, 1, 32) + data), {0.5f, -0.5f, 0.25f, 0.75f}, ""},
      {"an odd chunk between fmt and data",
       wav(format_chunk(3, 1, 32) + chunk("LIST", "abc") + data),
       {0.5f, -0.5f, 0.25f, 0.75f},
       ""},
      {"two channels averaged", wav(format_chunk(3, 2, 32) + data), {0.0f, 0.5f}, ""},
      {"extensible format, no channel count", wav(format_chunk(0xFFFE, 0, 32) + data), {0.5f, -0.5f, 0.25f, 0.75f}, ""},
      {"a data chunk declaring more than the file holds",
       wav(format_chunk(3, 1, 32) + chunk("data", floats({0.5f, 0.25f}) + "xy", 4000000000u)),
       {0.5f, 0.25f},
       ""},
      {"16-bit samples", wav(format_chunk(1, 1, 16) + data), {}, "The decoded audio is not 32-bit float"},
      {"data before fmt", wav(data + format_chunk(3, 1, 32)), {}, "The decoded audio is not a valid WAV file"},
      {"no data chunk", wav(format_chunk(3, 1, 32)), {}, "The decoded audio is not a valid WAV file"},
      {"a chunk size that leaps past the file",
       wav(format_chunk(3, 1, 32) + chunk("LIST", "ab", 0xFFFFFFF0u)),
       {},
       "The decoded audio is not a valid WAV file"},
      {"not RIFF",
       "RIFX" + wav(format_chunk(3, 1, 32) + data).substr(4),
       {},
       "The decoded audio is not a valid WAV file"},
      {"too short", std::string("RIFF\x04\0\0\0WAVE", 12), {}, "The decoded audio is not a valid WAV file"},
      {"a short fmt chunk is skipped",
       wav(chunk("fmt ", "abc") + data),
       {},
       "The decoded audio is not a valid WAV file"},
  };
  for (const auto& c : cases) {
    auto samples = decode(c.file);
    if (c.failure.empty()) {
      ASSERT_TRUE(samples) << c.name << ": " << samples.error().display();
      EXPECT_EQ(*samples, c.samples) << c.name;
    } else {
      ASSERT_FALSE(samples) << c.name;
      EXPECT_EQ(samples.error().display(), c.failure) << c.name;
    }
  }
}

TEST(TranscribableMedia, AcceptsPlainNamesOfTheCoresOwnKinds) {
  // The ending is compared without regard to case and only the last one counts, so
  // "screen.mp4.part" fails. A name with a directory in it is refused even when its ending is
  // right.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"screen.mp4", true},
      {"SCREEN.MOV", true},
      {"a.m4v", true},
      {"a.M4a", true},
      {"camera.webm", false},
      {"screen.mp4.part", false},
      {"mp4", false},
      {"../other/screen.mp4", false},
      {"sub/screen.mp4", false},
      {"", false},
      {".mp4", true},
  };
  for (const auto& [name, accepted] : cases) EXPECT_EQ(is_transcribable_media(name), accepted) << name;
}

class AudioPreparationTest : public library::test::LibraryFixture, public ::testing::Test {
 protected:
  // Passes `project_` as the test left it in memory, so file names set there take effect without
  // being saved first.
  common::Result<std::vector<float>> prepare() { return prepare_transcription_audio(project_, folder_, conversion_); }
  // Sorted because a directory is listed in no particular order.
  std::vector<std::string> files_in_folder() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // `folder_` and `project_` are initialised from `id_`, so it has to be declared before them.
  std::string id_ = library::test::test_id(2);
  fs::path folder_ = folder_of(id_);
  library::Project project_ = put_project(id_);
  platform::fake::FakeAudioConversion conversion_;
};

TEST_F(AudioPreparationTest, TakesTheStoredSamplesFirstAndOnlyOnce) {
  project_.files.screen = "screen.mp4";
  conversion_.set_audio("screen.mp4", {0.1f});
  // Eleven bytes: two whole samples and three left over, which are ignored.
  write_file_text(folder_ / "transcript-audio.f32", floats({0.5f, 0.25f}) + "xyz");
  auto samples = prepare();
  ASSERT_TRUE(samples);
  EXPECT_EQ(*samples, (std::vector<float>{0.5f, 0.25f}));
  EXPECT_FALSE(fs::exists(folder_ / "transcript-audio.f32"));
  EXPECT_EQ(*prepare(), (std::vector<float>{0.1f})) << "then the media again";
}

TEST_F(AudioPreparationTest, TriesTheMediaInTheirOrderAndLeavesNoTemporaryFile) {
  project_.files.audio = "audio.m4a";
  project_.files.screen = "screen.mp4";
  project_.files.camera = "camera.mov";
  // audio.m4a is given no sound here, so the preparation has to move on to the next file.
  conversion_.set_audio("screen.mp4", {0.2f, 0.3f});
  conversion_.set_audio("camera.mov", {0.9f});
  auto samples = prepare();
  ASSERT_TRUE(samples) << samples.error().display();
  EXPECT_EQ(*samples, (std::vector<float>{0.2f, 0.3f})) << "the audio file has no sound, the screen has";
  // camera.mov is missing from the list because the search stops at the first file with sound.
  EXPECT_EQ(conversion_.exported(), (std::vector<fs::path>{folder_ / "audio.m4a", folder_ / "screen.mp4"}));
  EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"project.json"}));
}

TEST_F(AudioPreparationTest, NamesWhyThereIsNothingToTranscribe) {
  struct Case {
    std::string name;
    std::optional<std::string> screen;
    std::optional<std::string> camera;
    std::string failure;
  };
  // Having no file, or one without sound, gives the first message. A file that is named but cannot
  // be used, for its kind or its path, gives the second.
  const std::vector<Case> cases = {
      {"no media", std::nullopt, std::nullopt, "This video has no audio to transcribe."},
      {"an MP4 without sound", "screen.mp4", std::nullopt, "This video has no audio to transcribe."},
      {"only WebM", std::nullopt, "camera.webm",
       "This video's audio could not be read. Open it in the editor and retry."},
      {"a name outside the folder", "../../elsewhere.mp4", std::nullopt,
       "This video's audio could not be read. Open it in the editor and retry."},
  };
  for (const auto& c : cases) {
    // Both names are set each time, so nothing carries over from the case before.
    project_.files.screen = c.screen;
    project_.files.camera = c.camera;
    auto samples = prepare();
    ASSERT_FALSE(samples) << c.name;
    EXPECT_EQ(samples.error().display(), c.failure) << c.name;
  }
  // The fake gathers exports over all the cases, and only the second one names a file that may be
  // opened.
  EXPECT_EQ(conversion_.exported(), (std::vector<fs::path>{folder_ / "screen.mp4"})) << "nothing outside the folder";
}

TEST_F(AudioPreparationTest, AFailedConversionEndsThePreparationWithItsReason) {
  project_.files.screen = "screen.mp4";
  project_.files.camera = "camera.mp4";
  conversion_.set_audio("screen.mp4", {0.2f});
  conversion_.set_audio("camera.mp4", {0.4f});
  conversion_.fail_conversions("the decoder gave up");
  auto samples = prepare();
  ASSERT_FALSE(samples);
  EXPECT_EQ(samples.error().display(), "Could not convert the audio: the decoder gave up");
  EXPECT_EQ(conversion_.exported().size(), 1u) << "a later file is tried only when an earlier has no sound";
  // The temporary file must go on the failing path too.
  EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"project.json"}));
}

class WriteTranscriptionAudioTest : public library::test::LibraryFixture, public ::testing::Test {
 protected:
  // No body at all and an empty body are different inputs with different errors, hence the
  // optional. The view only has to last for the call, so a temporary string can be passed.
  common::Result<void> write(std::map<std::string, std::string> headers, std::optional<std::string_view> body) {
    library::RawBodyRequest request;
    request.header = [headers](std::string_view name) -> common::Result<std::string> {
      auto found = headers.find(std::string(name));
      // The "Missing x-project-id" that a test expects is made here and has to come through
      // `write_transcription_audio` unchanged.
      if (found == headers.end()) return common::AppError::message("Missing " + std::string(name));
      return found->second;
    };
    request.bytes = body;
    return write_transcription_audio(library(), request);
  }
  std::string id_ = library::test::test_id(3);
  library::Project project_ = put_project(id_);
};

TEST_F(WriteTranscriptionAudioTest, StoresWholeSamplesAndRefusesTheRest) {
  ASSERT_TRUE(write({{"x-project-id", id_}}, floats({0.5f, 0.25f})));
  EXPECT_EQ(read_file_text(folder_of(id_) / "transcript-audio.f32"), floats({0.5f, 0.25f}));

  const std::string too_long = "The decoded audio is empty or too long";
  EXPECT_EQ(write({{"x-project-id", id_}}, "").error().display(), too_long);
  // Six bytes are one and a half samples, refused with the same message as an empty body.
  EXPECT_EQ(write({{"x-project-id", id_}}, std::string(6, 'a')).error().display(), too_long);
  EXPECT_EQ(write({{"x-project-id", id_}}, std::nullopt).error().display(), "Expected audio samples");
  EXPECT_EQ(write({}, floats({1.0f})).error().display(), "Missing x-project-id");
  // A malformed id and a well-formed id without a project are told apart by their messages.
  EXPECT_EQ(write({{"x-project-id", "../x"}}, floats({1.0f})).error().display(), "Unknown project");
  EXPECT_EQ(write({{"x-project-id", library::test::test_id(9)}}, floats({1.0f})).error().display(),
            "This project no longer exists");
  // None of the refused writes may touch the samples stored by the first one.
  EXPECT_EQ(read_file_text(folder_of(id_) / "transcript-audio.f32"), floats({0.5f, 0.25f}));
}

TEST_F(WriteTranscriptionAudioTest, TakesFourHoursOfSamplesButNotOneByteMore) {
  const std::string past_four_hours(kMaxStoredSampleBytes + 1, '\0');
  // Taking the prefix from a view avoids a second copy of this large buffer.
  const std::string_view bytes = past_four_hours;
  EXPECT_EQ(write({{"x-project-id", id_}}, bytes).error().display(), "The decoded audio is empty or too long");
  // The limit itself is still accepted.
  ASSERT_TRUE(write({{"x-project-id", id_}}, bytes.substr(0, kMaxStoredSampleBytes)));
  EXPECT_EQ(fs::file_size(folder_of(id_) / "transcript-audio.f32"), kMaxStoredSampleBytes);
}

}  // namespace
}  // namespace vantorix::transcription
