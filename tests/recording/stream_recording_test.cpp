/*
 * Checks how a stream recording starts, stops and reports failure, with a fake screen capture, a
 * fake pointer and a temporary folder in place of the real desktop. A test scripts the fake first,
 * then starts a session, and in the stop tests hands that session on to the stop. Results are read
 * from the returned value or its error sentence, from the record the fake keeps of its stream, and
 * from the files left in the folder. Rows of a table run inside one test, so they share the folder
 * and, unless a row makes its own, the fake capture.
 */
#include "recording/stream_recording.h"

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
using platform::StreamFailure;
using platform::fake::FakeScreenCapture;
using platform::fake::FakeStreamScript;

// Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
// string, not an exception.
std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fakes are held twice, here and in services, as shared pointers to the same objects: the test
// scripts and inspects through its own pointer what the recorder uses through the other.
class StreamRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.capture = capture;
    services.pointer = pointer;
    pointer->move_to(platform::Point{100, 100});
  }

  // Reads services at the time of the call, so a test that swaps services.capture beforehand
  // starts on the swapped fake.
  common::Result<RecordingSession> start(const StartOptions& options = {}) {
    return start_stream_recording(services, "0f3c2a9e-1b7d-4c7a-9d1e-2f3a4b5c6d7e", folder.path(), options);
  }

  // Needs a start that got as far as creating a stream on the fixture's own capture, since back()
  // on an empty list is undefined. A test that puts another fake into services must ask that fake
  // for its streams instead. The record outlives the session, so it can still be read after a
  // stop.
  std::shared_ptr<common::Guarded<platform::fake::FakeStreamRecord>> last_stream_record() {
    return capture->streams().back();
  }

  // Declared first and so destroyed last, after the services and fakes below it.
  test_support::TemporaryFolder folder;
  std::shared_ptr<FakeScreenCapture> capture = std::make_shared<FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer = std::make_shared<platform::fake::FakePointer>();
  CaptureServices services;
};

TEST_F(StreamRecordingTest, StreamSettingsFollowTheOptions) {
  struct Row {
    StartOptions options;
    // Without a value outside quick mode, whatever click_highlights says; in quick mode it follows
    // click_highlights, which is on by default.
    std::optional<bool> shows_clicks;
    bool captures_microphone;
    // Set only when the microphone is recorded: the last row names a device but turns the
    // microphone off, and the id is dropped with it.
    std::optional<std::string> microphone_device_id;
  };
  const Row rows[] = {
      {{}, std::nullopt, true, std::nullopt},
      {{.quick = true}, true, true, std::nullopt},
      {{.click_highlights = false, .quick = true}, false, true, std::nullopt},
      {{.click_highlights = false}, std::nullopt, true, std::nullopt},
      {{.microphone_device_id = "usb-mic"}, std::nullopt, true, "usb-mic"},
      {{.microphone_device_id = ""}, std::nullopt, true, std::nullopt},
      {{.microphone = false, .microphone_device_id = "usb-mic"}, std::nullopt, false, std::nullopt},
  };
  for (const auto& row : rows) {
    // The session is a temporary that is gone once this check is done; the settings are then read
    // from the fake's record.
    ASSERT_TRUE(start(row.options).has_value());
    // Copies the settings out, so the lock is not held during the checks.
    const auto settings = last_stream_record()->lock_ignoring_poison()->settings;
    EXPECT_EQ(settings.shows_clicks, row.shows_clicks);
    EXPECT_EQ(settings.captures_microphone, row.captures_microphone);
    EXPECT_EQ(settings.microphone_device_id, row.microphone_device_id);
    EXPECT_EQ(settings.max_frames_per_second, 60u);
    EXPECT_TRUE(settings.shows_cursor);
    EXPECT_TRUE(settings.excludes_own_audio);
    EXPECT_FALSE(settings.captures_system_audio);
  }
  // The rows leave system_audio at its default and expect no system sound; this start shows that
  // the option turns it on.
  ASSERT_TRUE(start({.system_audio = true}).has_value());
  EXPECT_TRUE(last_stream_record()->lock_ignoring_poison()->settings.captures_system_audio);
}

TEST_F(StreamRecordingTest, StartWritesToScreenMp4InTheProjectFolder) {
  auto session = start();
  ASSERT_TRUE(session.has_value()) << session.error().display();
  EXPECT_EQ(last_stream_record()->lock_ignoring_poison()->output, folder.path() / "screen.mp4");
  // The file has to be attached before capture starts, and the exact list also rules out further
  // calls.
  EXPECT_EQ(last_stream_record()->lock_ignoring_poison()->calls,
            (std::vector<std::string>{"add_recording_output", "start_capture"}));
  EXPECT_EQ(session->width, 3024u);
  EXPECT_EQ(session->height, 1964u);
  // The cursor log is already running on its own thread when the start returns.
  EXPECT_TRUE(session->cursor_log.has_thread());
}

TEST_F(StreamRecordingTest, EveryStartFailureHasItsSentence) {
  struct Row {
    StreamFailure failure;
    std::string sentence;
  };
  const Row rows[] = {
      {StreamFailure::ClickHighlights, "Click highlights are unavailable: because"},
      {StreamFailure::Stream, "Could not create the capture stream: because"},
      {StreamFailure::FileRecordingUnsupported, "Recording to a file needs FFmpeg with libx264, AAC and MP4 (because)"},
      {StreamFailure::RecordingOutput, "Could not create the recording file: because"},
      {StreamFailure::AttachOutput, "Could not attach the recording file: because"},
  };
  // A new fake for each row, because a scripted failure would otherwise still be in place for the
  // next one.
  for (const auto& row : rows) {
    auto failing = std::make_shared<FakeScreenCapture>();
    failing->fail_stream_step(row.failure, "because");
    services.capture = failing;
    // Quick mode gives shows_clicks a value, as the settings test shows; the ClickHighlights row
    // is about that setting.
    auto session = start({.quick = true});
    ASSERT_FALSE(session.has_value());
    EXPECT_EQ(session.error().display(), row.sentence);
    // A start may fail before there is a stream, in which case the loop has nothing to check; a
    // stream that was made must have been destroyed.
    for (const auto& stream : failing->streams()) EXPECT_TRUE(stream->lock_ignoring_poison()->is_destroyed);
  }
}

// A recording whose microphone or system sound fails goes on with the screen alone; the notice
// says why, for each source left out.
TEST_F(StreamRecordingTest, SoundSourcesThatFailAreLeftOutWithANotice) {
  struct Row {
    std::vector<StreamFailure> failures;
    StartOptions options;
    // No value when the failing source was not asked for: a broken microphone is not worth a
    // notice with microphone = false. With two sources lost, the two sentences are joined by a
    // full stop, the microphone first.
    std::optional<std::string> notice;
  };
  const Row rows[] = {
      {{StreamFailure::Microphone}, {},
       "Recording without the microphone. Microphone capture is unavailable: because"},
      {{StreamFailure::MicrophoneDevice}, {.microphone_device_id = "headset"},
       "Recording without the microphone. That microphone is unavailable: because"},
      {{StreamFailure::Microphone}, {.microphone = false}, std::nullopt},
      {{StreamFailure::SystemAudio}, {.system_audio = true, .microphone = false},
       "Recording without the system sound. The system sound is unavailable: because"},
      {{StreamFailure::SystemAudio}, {.system_audio = false, .microphone = false}, std::nullopt},
      // No sound server: both go, and both are named.
      {{StreamFailure::Microphone, StreamFailure::SystemAudio}, {.system_audio = true},
       "Recording without the microphone. Microphone capture is unavailable: because. Recording without the system "
       "sound. The system sound is unavailable: because"},
  };
  for (const auto& row : rows) {
    auto failing = std::make_shared<FakeScreenCapture>();
    for (const auto failure : row.failures) failing->fail_stream_step(failure, "because");
    services.capture = failing;
    auto session = start(row.options);
    ASSERT_TRUE(session.has_value()) << session.error().display();
    EXPECT_EQ(session->source_notice, row.notice);
    // The last stream is the one that records. The same settings hold for all rows, since in each
    // of them a sound source either failed or was not wanted.
    const auto settings = failing->streams().back()->lock_ignoring_poison()->settings;
    EXPECT_FALSE(settings.captures_microphone);
    EXPECT_FALSE(settings.microphone_device_id.has_value());
    EXPECT_FALSE(settings.captures_system_audio);
    EXPECT_EQ(failing->streams().back()->lock_ignoring_poison()->calls,
              (std::vector<std::string>{"add_recording_output", "start_capture"}));
  }
}

// Here the stream exists and the file is attached, and only the start of capture fails, so there
// is more to undo than in the failures above.
TEST_F(StreamRecordingTest, CaptureThatDoesNotStartEndsTheCursorLogAndReleasesTheStream) {
  FakeStreamScript script;
  script.start_failure = "no frames";
  capture->set_stream_script(script);
  auto session = start();
  ASSERT_FALSE(session.has_value());
  EXPECT_EQ(session.error().display(),
            "Recording could not start (no frames). Check that the screen can be captured (on Wayland: that screen "
            "sharing was allowed in the desktop's dialog) and that a "
            "PulseAudio server answers for the microphone.");
  // The log is ended and written even though no recording came of it.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "cursor.json"));
  EXPECT_TRUE(last_stream_record()->lock_ignoring_poison()->is_destroyed);
}

TEST_F(StreamRecordingTest, UnusablePathsAndMicrophoneIdsAreRefusedBeforeAnyFileIsAttached) {
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // just "mic". The seven characters are three, the NUL, and three more.
  auto nul_id = start({.microphone_device_id = std::string("mic\0one", 7)});
  ASSERT_FALSE(nul_id.has_value());
  EXPECT_EQ(nul_id.error().display(), "That microphone is unavailable: the device id contains a NUL character");

  // In UTF-8 the byte e9 opens a three-byte sequence, and nothing follows it here, so the path is
  // not valid UTF-8.
  const auto not_utf8 = folder.path() / "caf\xe9";
  auto bad_path = start_stream_recording(services, "0f3c2a9e-1b7d-4c7a-9d1e-2f3a4b5c6d7e", not_utf8, {});
  ASSERT_FALSE(bad_path.has_value());
  EXPECT_EQ(bad_path.error().display(), "The library folder path is not usable");
  // A stream had been created by then, but no output was ever attached to it.
  EXPECT_FALSE(last_stream_record()->lock_ignoring_poison()->output.has_value());
}

// A session whose pauses lie at given distances from the file's reported start.
struct PausedSession {
  RecordingSession session;
  MonotonicClock::time_point file_start;
};

class StreamStopTest : public StreamRecordingTest {
 protected:
  // The script has to be set before the start, as the stream is made there. The file start is
  // taken from the fake's report or, without one, from the session's own started_at, and is read
  // before the session is moved out.
  PausedSession started_with(FakeStreamScript script) {
    capture->set_stream_script(script);
    auto session = start();
    EXPECT_TRUE(session.has_value());
    const auto file_start = last_stream_record()->lock_ignoring_poison()->reported_start.value_or(session->started_at);
    return {std::move(*session), file_start};
  }

  // Takes the session by value: a stop uses it up, and callers move it in.
  common::Result<StoppedRecording> stop(RecordingSession session) {
    return stop_stream_recording(services, std::move(session), folder.path());
  }
};

TEST_F(StreamStopTest, PausesAreMeasuredFromTheFilesStartAndAnOpenPauseEndsAtTheStop) {
  // The file reports a start two seconds back, so that the open pause has a length at the stop.
  FakeStreamScript script;
  script.reports_start_after = -2000ms;
  auto [session, file_start] = started_with(script);
  session.completed_pauses = {{file_start - 30ms, file_start - 10ms},  // before the file began: (0, 0), left out
                              {file_start + 100ms, file_start + 350ms},
                              {file_start + 500ms, file_start + 400ms}};  // inverted: left out
  // The file began about 2000 ms before the start, so this pause runs from 600 ms to roughly 2000
  // ms or later. The check below asks for 1900 to leave some slack.
  session.open_pause = file_start + 600ms;
  capture->set_media_duration(std::chrono::duration<double>(1.25));

  auto stopped = stop(std::move(session));
  ASSERT_TRUE(stopped.has_value()) << stopped.error().display();
  // Of four pauses two are left: the second completed one, 100 to 350, and the open one.
  ASSERT_EQ(stopped->paused_ranges_ms.size(), 2u);
  EXPECT_EQ(stopped->paused_ranges_ms[0], (std::pair<std::uint64_t, std::uint64_t>{100, 350}));
  EXPECT_EQ(stopped->paused_ranges_ms[1].first, 600u);
  EXPECT_GE(stopped->paused_ranges_ms[1].second, 1900u);
  EXPECT_EQ(stopped->duration_ms, 1250u);
  EXPECT_EQ(stopped->width, 3024u);
  EXPECT_EQ(stopped->height, 1964u);
  EXPECT_FALSE(stopped->keys_written);
  // Capture is stopped before the output is removed, and the stream is destroyed last.
  EXPECT_EQ(last_stream_record()->lock_ignoring_poison()->calls,
            (std::vector<std::string>{"add_recording_output", "start_capture", "stop_capture",
                                      "remove_recording_output", "destroy"}));
}

TEST_F(StreamStopTest, WithoutAStartReportNothingIsShifted) {
  FakeStreamScript script;
  script.reports_start_after = std::nullopt;
  // Must be read before the start. If the count is 0 here, the start's own read makes it 1, and
  // the wait below for 2 is the wait for the cursor log's first sample; stopping earlier could
  // leave the samples empty.
  const std::size_t reads_before_the_log = pointer->reads() + 1;  // the source resolution asks once
  auto [session, started_at] = started_with(script);
  session.completed_pauses = {{started_at + 10ms, started_at + 20ms}};
  ASSERT_TRUE(pointer->wait_for_reads(reads_before_the_log + 1, 5s));
  auto stopped = stop(std::move(session));
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(stopped->paused_ranges_ms, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{10, 20}}));
  auto written = common::json::parse(read_file(folder.path() / "cursor.json"));
  ASSERT_TRUE(written.has_value());
  // The first sample stays at about 0: with no report the log keeps its own time zero.
  const auto& samples = written->find("samples")->as_array();
  ASSERT_FALSE(samples.empty());
  // The first element of a sample is its time in milliseconds.
  EXPECT_LT(*samples[0].as_array()[0].to_f64(), 100);
}

TEST_F(StreamStopTest, OutputThatNeverFinishesIsWaitedForFifteenSecondsAndThenSaved) {
  FakeStreamScript script;
  script.ending = FakeStreamScript::Ending::Silent;
  auto [session, file_start] = started_with(script);
  // Taken before the stop, so the deadline lies at least 15 seconds after it; the upper bound
  // allows one second for the work in between. The deadline is checked, not the time that passed.
  const auto before = MonotonicClock::now();
  auto stopped = stop(std::move(session));
  ASSERT_TRUE(stopped.has_value()) << stopped.error().display();
  const auto deadlines = last_stream_record()->lock_ignoring_poison()->event_deadlines;
  ASSERT_FALSE(deadlines.empty());
  EXPECT_GE(deadlines.front() - before, 15s);
  EXPECT_LT(deadlines.front() - before, 16s);
}

TEST_F(StreamStopTest, OutcomesInTheirOrder) {
  struct Row {
    FakeStreamScript::Ending ending;
    std::optional<std::string> first_stop_failure;
    std::optional<std::string> file_bytes;
    std::string sentence;
  };
  const Row rows[] = {
      {FakeStreamScript::Ending::Fails, std::nullopt, "", "The recording could not be saved: the disk is full"},
      {FakeStreamScript::Ending::Finishes, "busy", "", "Stopping capture failed: busy"},
      {FakeStreamScript::Ending::Finishes, std::nullopt, "", "The recording file is empty"},
      {FakeStreamScript::Ending::Finishes, std::nullopt, std::nullopt, "The recording file is empty"},
  };
  for (const auto& row : rows) {
    // The rows share one folder, and a cursor.json left by the row before would satisfy the check
    // at the end. Removing a file that is not there is no error.
    std::filesystem::remove(folder.path() / "screen.mp4");
    std::filesystem::remove(folder.path() / "cursor.json");
    FakeStreamScript script;
    script.ending = row.ending;
    script.first_stop_failure = row.first_stop_failure;
    script.file_bytes = row.file_bytes;
    auto stopped = stop(started_with(script).session);
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().display(), row.sentence);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cursor.json")) << "the logs are written first";
  }
}

// The second stop_capture comes while the output is still attached. The stop as a whole still
// fails, even though the retry was made.
TEST_F(StreamStopTest, FailedFirstStopIsRetriedBeforeTheOutputIsDetached) {
  FakeStreamScript script;
  script.first_stop_failure = "busy";
  auto stopped = stop(started_with(script).session);
  ASSERT_FALSE(stopped.has_value());
  EXPECT_EQ(last_stream_record()->lock_ignoring_poison()->calls,
            (std::vector<std::string>{"add_recording_output", "start_capture", "stop_capture", "stop_capture",
                                      "remove_recording_output", "destroy"}));
}

TEST_F(StreamStopTest, DurationComesFromTheFileThenFromTheOutputThenZero) {
  struct Row {
    std::optional<std::chrono::duration<double>> file, recorded;
    std::uint64_t expected;
  };
  // The file's 3.0 s wins over the output's 2.5 s. A file length of zero counts as none, so 0.0625
  // s from the output is used: 62.5 ms, rounded up to 63. With neither, the recording is still
  // saved, with duration 0.
  const Row rows[] = {
      {std::chrono::duration<double>(3.0), std::chrono::duration<double>(2.5), 3000},
      {std::nullopt, std::chrono::duration<double>(2.5), 2500},
      {std::chrono::duration<double>(0.0), std::chrono::duration<double>(0.0625), 63},
      {std::nullopt, std::nullopt, 0},
  };
  for (const auto& row : rows) {
    // Set in each row, also to no value, since the capture keeps the length of the row before.
    capture->set_media_duration(row.file);
    FakeStreamScript script;
    script.recorded_duration = row.recorded;
    auto stopped = stop(started_with(script).session);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->duration_ms, row.expected);
  }
}

TEST(MediaDuration, PositiveFiniteLengthsRoundToMilliseconds) {
  FakeScreenCapture capture;
  struct Row {
    std::optional<double> seconds;
    std::optional<std::uint64_t> expected;
  };
  // 0.0625 has an exact binary form, so 62.5 ms is a true half and shows that halves round up.
  // 1e30 seconds is far beyond 64 bits in milliseconds and gives the largest value, where a plain
  // cast would be undefined.
  const Row rows[] = {
      {std::nullopt, std::nullopt},
      {0.0, std::nullopt},
      {-1.0, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {0.0625, 63},
      {2.0, 2000},
      {1e30, std::numeric_limits<std::uint64_t>::max()},
  };
  for (const auto& row : rows) {
    capture.set_media_duration(row.seconds ? std::optional(std::chrono::duration<double>(*row.seconds)) : std::nullopt);
    EXPECT_EQ(media_duration_ms(capture, "/tmp/screen.mp4"), row.expected);
  }
  // Counted after the rows, which made calls of their own; an unchanged count shows that the path
  // was turned down before the capture was reached.
  const auto calls_before = capture.calls().size();
  EXPECT_EQ(media_duration_ms(capture, "/tmp/caf\xe9.mp4"), std::nullopt);
  EXPECT_EQ(capture.calls().size(), calls_before) << "a path that is not UTF-8 is not even asked about";
}

}  // namespace
}  // namespace vantorix::recording
