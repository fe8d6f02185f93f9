/*
 * Checks that probing a file goes by its content. One parameterised test makes a small video per
 * container case in a temporary folder, probes it and expects the size of the test picture back.
 * The other test writes bytes that are no video under video file names and expects one fixed
 * refusal for each.
 */
#include "platform/linux/media_probe.h"

#include "support/temporary_folder.h"
#include "support/file_text.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;

// The name is also the file name, so its extension goes to the media maker along with the options.
struct ContainerCase {
  std::string name;
  std::vector<std::string> options;  // after the one-second test picture
};

class MediaProbeContainers : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(MediaProbeContainers, ReadsTheVideosThisBuildImports) {
  test_support::TemporaryFolder folder;
  const fs::path file = folder.path() / GetParam().name;
  std::vector<std::string> arguments{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30:duration=1"};
  // The case's options follow the input, because ffmpeg applies options after an input to the
  // output.
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  ASSERT_TRUE(test_support::make_media(file, arguments));
  auto facts = probe_media(file);
  ASSERT_TRUE(facts) << facts.error().display();
  EXPECT_TRUE(facts->has_video);
  EXPECT_EQ(facts->width, 160U);
  EXPECT_EQ(facts->height, 120U);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, MediaProbeContainers,
    ::testing::Values(ContainerCase{"h264.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
                      // The movie box after the media data, as a plain MOV export leaves it.
                      ContainerCase{"prores.mov", {"-c:v", "prores_ks"}},
                      ContainerCase{"vp9.webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime"}},
                      ContainerCase{"named-as-mov.mp4", {"-c:v", "libx264", "-f", "mov"}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a parameter name, so "h264.mp4"
      // becomes "h264_mp4". The cast matters because isalnum is undefined for negative values. Two
      // cases whose names differ only in punctuation would collide.
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string random_bytes(std::size_t count) {
  std::mt19937 random(11);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(MediaProbe, AFileThatNamesNoContainerIsRefusedWithoutReadingOn) {
  test_support::TemporaryFolder folder;
  const std::vector<std::pair<std::string, std::string>> files{
      {"text.mov", "not a video at all"},
      {"zeros.mp4", std::string(300'000, '\0')},
      {"empty.webm", ""},
      {"random.mov", random_bytes(300'000)},
  };
  for (const auto& [name, bytes] : files) {
    test_support::write_file_text(folder.path() / name, bytes);
    auto facts = probe_media(folder.path() / name);
    ASSERT_FALSE(facts) << name;
    EXPECT_EQ(facts.error().display(), "the file cannot be opened: it is no MP4, MOV or WebM video") << name;
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
