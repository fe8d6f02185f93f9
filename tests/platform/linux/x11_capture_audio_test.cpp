/*
 * Records a private X display together with sound from a private PulseAudio server and checks the
 * audio in the finished file, then checks which failure is reported when a source or the server is
 * absent. SetUp starts both servers first, because the capture object is built from their
 * addresses. A recording goes through a fixed order: create the stream, add the output file,
 * start, stop, remove the output, and only then read the file.
 */
#include "platform/linux/x11_screen_capture.h"

#include "support/child_process.h"
#include "support/media_facts.h"
#include "support/pulse_server.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;

// A private X server and a private PulseAudio server with a tone on its microphone and its output.
class X11CaptureAudioTest : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here and keeps the test body from running, so a machine without either
  // program skips the tests instead of failing them. Each start call returns an empty string on
  // success and otherwise the text that the assertion prints.
  void SetUp() override {
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed; the X11 capture tests need it";
    auto pulseaudio = test_support::find_program("pulseaudio");
    if (!pulseaudio) GTEST_SKIP() << "pulseaudio is not installed; the audio capture tests need a private server";
    ASSERT_EQ(x_server_.start(*xvfb, 320, 240), "");
    ASSERT_EQ(sound_server_.start(*pulseaudio), "");
    // Built last, since the display name and the sound server's address exist only once both
    // servers run.
    capture_.emplace(X11StreamOptions{.display_name = x_server_.display_name(),
                                      .pulse_server = sound_server_.address(),
                                      .system_sound_source = "music"});
  }

  ContentFilter display() {
    auto filter = capture_->display_filter({.display_id = *capture_->display_layout().main_display_id});
    EXPECT_TRUE(filter.has_value());
    return *filter;
  }

  test_support::XvfbServer x_server_;
  test_support::PulseServer sound_server_;
  // Optional because it cannot be built before SetUp has the addresses. Members are destroyed in
  // reverse order, so the capture, declared last, goes before the servers it was given.
  std::optional<X11ScreenCapture> capture_;
};

TEST_F(X11CaptureAudioTest, MicrophoneAndSystemSoundBecomeAacTracksOfTheRecording) {
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "screen.mp4";
  auto stream = capture_->create_stream(display(), {.width = 320,
                                                    .height = 240,
                                                    .captures_system_audio = true,
                                                    .captures_microphone = true,
                                                    .microphone_device_id = "tone"});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;
  // The output is attached before capture starts, so the recording covers the capture from its
  // beginning.
  ASSERT_TRUE((*stream)->add_recording_output(file).has_value());
  ASSERT_TRUE((*stream)->start_capture().has_value());
  std::this_thread::sleep_for(1s);  // the length of the recording under test
  ASSERT_TRUE((*stream)->stop_capture().has_value());
  // Removed before the file is read below.
  ASSERT_TRUE((*stream)->remove_recording_output().has_value());

  const auto facts = test_support::read_media(file, 0, 0);
  EXPECT_EQ(facts.codec, "h264");
  // Microphone and system sound stay separate tracks and are not mixed. The assertion also
  // protects the two indexed checks at the end.
  ASSERT_EQ(facts.audio.size(), 2u);
  for (const auto& track : facts.audio) {
    EXPECT_EQ(track.codec, "aac");
    EXPECT_EQ(track.sample_rate, 48000);
    EXPECT_EQ(track.channels, 2);
    // The test server's tone sources deliver in blocks of about two seconds, so only part of the
    // second is heard; how chunks are laid on the file's timeline is the writer's test.
    EXPECT_GT(track.decoded_seconds, 0.1);
  }
  // The microphone's track comes first and the system's second. The peak shows that sound was
  // recorded, as a silent track would pass the checks on codec, rate and length.
  EXPECT_GT(facts.audio[0].peak, 0.05f) << "the microphone's tone is heard";
  EXPECT_GT(facts.audio[1].peak, 0.05f) << "the system's tone is heard";
}

TEST_F(X11CaptureAudioTest, MicrophoneFailuresNameTheirStep) {
  // The server works here and only the named source is absent, which is reported as
  // MicrophoneDevice with the name in the text.
  auto missing = capture_->create_stream(
      display(), {.width = 320, .height = 240, .captures_microphone = true, .microphone_device_id = "headset"});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().failure, StreamFailure::MicrophoneDevice);
  EXPECT_EQ(missing.error().description, "no audio source \"headset\" (No such entity)");

  // Uses the same X server but a socket path at which no sound server is expected, so only the
  // sound can fail. The filter from display() still fits, as both capture objects show the same
  // display.
  X11ScreenCapture silent(X11StreamOptions{.display_name = x_server_.display_name(),
                                           .pulse_server = "unix:" + (std::filesystem::temp_directory_path() /
                                                                      "vantorix-no-such-server").string(),
                                           .system_sound_source = "music"});
  // With no server to ask, the failure is the general Microphone and not MicrophoneDevice, so a
  // caller can tell an absent device from absent sound.
  auto no_server = silent.create_stream(display(), {.width = 320, .height = 240, .captures_microphone = true});
  ASSERT_FALSE(no_server.has_value());
  EXPECT_EQ(no_server.error().failure, StreamFailure::Microphone);
  EXPECT_EQ(no_server.error().description, "no sound server answers (PulseAudio or PipeWire)");

  // The system's sound fails by its own name, so the recording can go on without it and say so.
  auto no_system_sound =
      silent.create_stream(display(), {.width = 320, .height = 240, .captures_system_audio = true});
  ASSERT_FALSE(no_system_sound.has_value());
  EXPECT_EQ(no_system_sound.error().failure, StreamFailure::SystemAudio);
  // The text equals that of the microphone case, so only the failure value tells which source was
  // lost.
  EXPECT_EQ(no_system_sound.error().description, "no sound server answers (PulseAudio or PipeWire)");
}

}  // namespace
}  // namespace vantorix::platform::linux
