#include "recording/stream_recording.h"

#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "support/file_text.h"
#include "support/media_facts.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;

// The recording engine over the real X11 capture, on a private 1280 × 800 X server.
class X11RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed; the X11 recording tests need it";
    ASSERT_EQ(server_.start(*xvfb, 1280, 800), "");
    services_.capture = std::make_shared<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = server_.display_name()});
    services_.pointer = std::make_shared<platform::linux::X11Pointer>(server_.display_name());
  }

  // Records for `length` and returns what the stop handed back.
  common::Result<StoppedRecording> record(const StartOptions& options, std::chrono::milliseconds length) {
    auto session = start_stream_recording(services_, "0f3c2a9e-1b7d-4c7a-9d1e-2f3a4b5c6d7e", folder_.path(), options);
    if (!session) return session.error();
    std::this_thread::sleep_for(length);  // the length of the recording under test
    return stop_stream_recording(services_, std::move(*session), folder_.path());
  }

  test_support::XvfbServer server_;
  test_support::TemporaryFolder folder_;
  CaptureServices services_;
};

TEST_F(X11RecordingTest, DisplayRecordingIsAnH264Mp4OfTheDisplayWithItsCursorLog) {
  auto stopped = record({.microphone = false}, 2s);
  ASSERT_TRUE(stopped.has_value()) << stopped.error().display();
  EXPECT_EQ(stopped->width, 1280u);
  EXPECT_EQ(stopped->height, 800u);
  // The stop comes after the two seconds of recording; on a loaded machine it can come later.
  EXPECT_GE(stopped->duration_ms, 1700u);
  EXPECT_LE(stopped->duration_ms, 8000u);

  const auto facts = test_support::read_media(folder_.path() / "screen.mp4", 0, 0);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.width, 1280);
  EXPECT_EQ(facts.height, 800);
  EXPECT_NEAR(facts.duration_seconds * 1000, static_cast<double>(stopped->duration_ms), 1);
  // How many of the 30 frames a second a loaded machine keeps is the benchmark's figure; a test
  // only asks that frames keep coming for the whole length.
  EXPECT_GE(facts.frames, 15);

  auto cursor = common::json::parse(test_support::read_file_text(folder_.path() / "cursor.json"));
  ASSERT_TRUE(cursor.has_value()) << cursor.error().display();
  EXPECT_EQ(common::json::to_compact(*cursor->find("display")), R"({"height":800.0,"width":1280.0,"x":0.0,"y":0.0})");
  // Xvfb starts with the pointer in the middle of the screen.
  const auto& samples = cursor->find("samples")->as_array();
  ASSERT_GT(samples.size(), 30u);
  EXPECT_EQ(common::json::to_compact(samples[0].as_array()[1]), "0.5");
  EXPECT_EQ(common::json::to_compact(samples[0].as_array()[2]), "0.5");
}

TEST_F(X11RecordingTest, AreaWithOddPixelSizesGivesAPlayableFile) {
  settings::AreaSelection area{.display_id = *services_.capture->display_layout().main_display_id,
                               .x = 100,
                               .y = 100,
                               .width = 1,
                               .height = 1,
                               .pixel_width = 301,
                               .pixel_height = 201};
  auto stopped = record({.source = settings::CaptureSource{area}, .microphone = false}, 1s);
  ASSERT_TRUE(stopped.has_value()) << stopped.error().display();
  EXPECT_EQ(stopped->width, 301u);
  EXPECT_EQ(stopped->height, 201u);
  const auto facts = test_support::read_media(folder_.path() / "screen.mp4", 150, 100);
  EXPECT_EQ(facts.codec, "h264");
  // H.264 in 4:2:0 has no odd sizes: the picture is one pixel wider and higher.
  EXPECT_EQ(facts.width, 302);
  EXPECT_EQ(facts.height, 202);
  EXPECT_TRUE(facts.first_frame_yuv.has_value()) << "the file decodes";
}

}  // namespace
}  // namespace vantorix::recording
