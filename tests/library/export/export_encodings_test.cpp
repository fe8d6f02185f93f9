/*
 * Drives ExportEncodings against a fake encoder that records the frames and sound it receives, so
 * the tests can compare what was sent with what was encoded. An encoding goes from begin to
 * add_frame and add_audio calls, then finish or cancel, tied together by the id that begin
 * returns. The fixture shares one temporary folder, and the tests check that no file stays in it
 * afterwards.
 */
#include "library/export/export_encodings.h"

#include "platform/fake/fake_export_encoders.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

const platform::ExportEncoderSettings kSettings{platform::ExportContainer::Mp4, 2, 2, 30, 1'000'000, 128'000};

// Sixteen equal bytes, so the fake can name a frame by a single value and a test can read the
// encoding order from the marks.
std::vector<std::uint8_t> frame_marked(std::uint8_t mark) { return std::vector<std::uint8_t>(16, mark); }

class ExportEncodingsTest : public ::testing::Test {
 protected:
  // A refused begin is recorded as a failure and gives an empty id, so the missing result is never
  // dereferenced.
  std::string begin() {
    auto id = encodings_.begin(kSettings);
    EXPECT_TRUE(id.has_value());
    return id ? *id : std::string();
  }
  // is_empty throws for a path that does not exist, so the folder itself has to outlast the
  // encodings.
  bool folder_is_empty() const { return fs::is_empty(folder_.path() / "encodings"); }

  // Declaration order matters: encodings_ is built from the two members above it and is destroyed
  // before them, while its folder still exists.
  test_support::TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeExportEncoders> encoders_ =
      std::make_shared<platform::fake::FakeExportEncoders>();
  ExportEncodings encodings_{encoders_, nullptr, folder_.path() / "encodings"};
};

TEST_F(ExportEncodingsTest, FramesArrivingOutOfOrderAreEncodedInTheirOrder) {
  const std::string id = begin();
  // Frame 2 comes before 0 and has to wait, and frame 1 comes twice. The repeat is answered as a
  // success but not encoded again, hence four frames from five calls.
  for (std::uint64_t index : {2, 0, 3, 1, 1}) {
    EXPECT_TRUE(
        encodings_.add_frame(id, index, frame_marked(static_cast<std::uint8_t>(index)), index == 0).has_value());
  }
  // Eight floats make 32 bytes a chunk, so two chunks give the 16 samples expected below, though
  // chunk 1 arrives before chunk 0.
  std::vector<float> samples(8, 0.25F);
  std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  EXPECT_TRUE(encodings_.add_audio(id, 1, bytes).has_value());
  EXPECT_TRUE(encodings_.add_audio(id, 0, bytes).has_value());
  auto file = encodings_.finish(id);
  ASSERT_TRUE(file.has_value()) << file.error().display();
  EXPECT_EQ(std::string(file->begin(), file->end()), "frames 4");
  const auto written = encoders_->files().at(0);
  EXPECT_EQ(written.frame_marks, (std::vector<std::uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(written.key_frames, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(written.audio_samples, 16U);
  EXPECT_TRUE(folder_is_empty());
}

TEST_F(ExportEncodingsTest, AFailureStopsTheEncodingAndItsFileIsRemoved) {
  const std::string id = begin();
  encoders_->fail_next_frame("The disk is full.");
  EXPECT_EQ(encodings_.add_frame(id, 0, frame_marked(0), true).error().display(), "The disk is full.");
  // Later calls answer the same failure, so the interface stops at its next frame.
  EXPECT_EQ(encodings_.add_frame(id, 1, frame_marked(1), false).error().display(), "The disk is full.");
  // The first finish still answers the failure and also ends the encoding, so the second no longer
  // knows the id.
  EXPECT_EQ(encodings_.finish(id).error().display(), "The disk is full.");
  EXPECT_EQ(encodings_.finish(id).error().display(), kUnknownEncoding);
  EXPECT_TRUE(folder_is_empty());
}

TEST_F(ExportEncodingsTest, AMissingFrameIsReportedAndNotEncodedAround) {
  const std::string id = begin();
  // Frame 0 never arrives, so these frames are accepted but wait. The limit must stay below 100
  // for the next index to be refused.
  for (std::uint64_t index = 1; index <= ExportEncodings::kMaxFramesAhead; ++index) {
    EXPECT_TRUE(encodings_.add_frame(id, index, frame_marked(1), false).has_value());
  }
  EXPECT_EQ(encodings_.add_frame(id, 100, frame_marked(1), false).error().display(), kFramesTooFarAhead);
  // One waiting frame is far from the limit, yet finish refuses because the gap at frame 0 was
  // never filled.
  const std::string other = begin();
  EXPECT_TRUE(encodings_.add_frame(other, 1, frame_marked(1), false).has_value());
  EXPECT_EQ(encodings_.finish(other).error().display(), kFramesTooFarAhead);
  encodings_.cancel(id);
  EXPECT_TRUE(folder_is_empty());
}

TEST_F(ExportEncodingsTest, RefusesSoundThatIsNotWholeSamplesAndWorksWithoutEncoders) {
  const std::string id = begin();
  // Twelve bytes are three whole floats and are still refused, while the 32-byte chunks above
  // pass.
  EXPECT_FALSE(encodings_.add_audio(id, 0, std::vector<std::uint8_t>(12)).has_value());
  EXPECT_EQ(encodings_.add_frame("nope", 0, frame_marked(0), true).error().display(), kUnknownEncoding);
  // Construction accepts null encoders; the error comes from begin.
  ExportEncodings without(nullptr, nullptr, folder_.path() / "none");
  EXPECT_EQ(without.begin(kSettings).error().display(), "This computer cannot encode exported videos.");
}

}  // namespace
}  // namespace vantorix::library
