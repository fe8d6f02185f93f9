/*
 * Checks what a start creates, what it refuses and what it leaves behind when it fails. The tests
 * compare the returned entry with the folders on disk, the streams the fake noted and the state
 * the recorder reports. A recorder holds one recording at a time, so tables of successful starts
 * use a new one for each row, while the table of failures keeps the same one to show that it stays
 * free. The last test needs no capture: it works out elapsed time from a session filled in by
 * hand.
 */
#include "recording/start_recording.h"

#include "library/project/project.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_trash.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::StreamFailure;
using platform::fake::FakeScreenCapture;

// Lets an exception pass while the lock is held, and catches it here so the test goes on with a
// recorder that can no longer be locked normally.
void poison(common::Guarded<Recorder>& recorder) {
  try {
    auto held = recorder.lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
    // Leaving the lock by the exception is what poisons it.
  }
}

class StartRecordingTest : public ::testing::Test {
 protected:
  StartRecordingTest() {
    fs::create_directories(root());
    fs::create_directories(folder_.path() / "trash");
    services_.capture = capture_;
    services_.pointer = pointer_;
  }

  fs::path root() const { return folder_.path() / "Vantorix"; }

  common::Result<library::ProjectEntry> start(StartOptions options = {}) {
    return start_recording(recorder_, library_, services_, std::move(options), std::nullopt);
  }

  // The project folders in the library, by name.
  std::vector<std::string> project_folders() const {
    // The order of a directory listing is not fixed. The tests compare at most one folder, so the
    // names are not sorted.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root())) names.push_back(entry.path().filename().string());
    return names;
  }

  // The raw text shows whether a key is written at all, which the parsed project would not tell
  // from an empty value.
  std::string project_json(const library::ProjectEntry& entry) const {
    return test_support::read_file_text(fs::path(entry.dir) / "project.json");
  }

  test_support::TemporaryFolder folder_;
  library::Library library_{root(), std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")};
  std::shared_ptr<FakeScreenCapture> capture_ = std::make_shared<FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer_ = std::make_shared<platform::fake::FakePointer>();
  CaptureServices services_;
  common::Guarded<Recorder> recorder_;
};

TEST_F(StartRecordingTest, CreatesARecordingProjectAndKeepsTheSession) {
  auto entry = start();
  ASSERT_TRUE(entry.has_value()) << entry.error().display();
  EXPECT_EQ(entry->project.status, "recording");
  EXPECT_EQ(entry->project.mode, "screen");
  EXPECT_EQ(entry->project.title, "Screen recording");
  EXPECT_EQ(entry->project.duration_ms, 0u);
  EXPECT_FALSE(entry->project.click_highlights.has_value());
  EXPECT_EQ(fs::path(entry->dir), root() / (entry->project.id + ".vantorix"));
  EXPECT_EQ(project_json(*entry).find("clickHighlights"), std::string::npos);

  const auto state = recording_state(recorder_);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->project_id, entry->project.id);
  EXPECT_FALSE(state->paused);
  EXPECT_TRUE(is_recording(recorder_));
  EXPECT_EQ(capture_->streams().back()->lock_ignoring_poison()->output, fs::path(entry->dir) / "screen.mp4");
}

TEST_F(StartRecordingTest, TitleIsKeptUnlessOnlyWhiteSpaceIsLeft) {
  struct Row {
    std::optional<std::string> title;
    std::string expected;
  };
  // The no-break space and the em space count as white space too, so a test for ASCII blanks alone
  // would not do. The last row keeps its outer spaces: the title is judged by what is left without
  // them, but stored as given.
  const Row rows[] = {
      {std::nullopt, "Screen recording"},
      {"", "Screen recording"},
      {"   ", "Screen recording"},
      {"\u00a0\u2003\t\n", "Screen recording"},
      {"  Demo take 2  ", "  Demo take 2  "},
  };
  for (const auto& row : rows) {
    // The recording of each row is not stopped, so with recorder_ the second row would be refused
    // as already running.
    common::Guarded<Recorder> idle;
    auto entry = start_recording(idle, library_, services_, {.title = row.title}, std::nullopt);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->project.title, row.expected);
  }
}

TEST_F(StartRecordingTest, ModeAndClickHighlightsFollowCameraQuickAndTheOption) {
  struct Row {
    StartOptions options;
    std::string mode;
    std::optional<bool> click_highlights;
  };
  // Only a false is stored; true and no choice both stay empty. Quick gives false even where the
  // option says true, and drops the camera from the mode.
  const Row rows[] = {
      {{.camera = true}, "screen_camera", std::nullopt},
      {{.camera = true, .quick = true}, "screen", false},  // a quick recording has no camera layer
      {{.click_highlights = false}, "screen", false},
      {{.click_highlights = true}, "screen", std::nullopt},
      {{.click_highlights = true, .quick = true}, "screen", false},
  };
  for (const auto& row : rows) {
    common::Guarded<Recorder> idle;
    auto entry = start_recording(idle, library_, services_, row.options, std::nullopt);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->project.mode, row.mode);
    EXPECT_EQ(entry->project.click_highlights, row.click_highlights);
    auto stored = library::read_project_file(library_, entry->project.id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->click_highlights, row.click_highlights) << "as in project.json";
  }
}

TEST_F(StartRecordingTest, SecondStartWhileOneRunsCreatesNothing) {
  ASSERT_TRUE(start().has_value());
  const auto folders = project_folders();
  auto second = start();
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().display(), "A recording is already running");
  // The refusal comes before a folder or a stream is made, so there is nothing to clean up.
  EXPECT_EQ(project_folders(), folders);
  EXPECT_EQ(capture_->streams().size(), 1u);
}

TEST_F(StartRecordingTest, RecorderThatCannotBeLockedCountsAsBusy) {
  poison(recorder_);
  auto refused = start();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().display(), "A recording is already running");
  EXPECT_TRUE(project_folders().empty());
  // A poisoned recorder errs on the side of busy, while its state, which cannot be read, comes
  // back empty.
  EXPECT_TRUE(is_recording(recorder_));
  EXPECT_FALSE(recording_state(recorder_).has_value());
}

TEST_F(StartRecordingTest, FailedStreamStartLeavesNoProjectFolderAndKeepsItsSentence) {
  struct Row {
    std::function<void(FakeScreenCapture&)> script;
    StartOptions options;
    std::string sentence;
  };
  const Row rows[] = {
      {[](FakeScreenCapture& c) { c.fail_content("denied"); },
       {},
       "The screen could not be captured (denied). Start Vantorix in an X11 session (DISPLAY set to a "
       "running X server this user may use) or a Wayland session with the desktop's "
            "screen-sharing portal, then reopen the app."},
      {[](FakeScreenCapture&) {},
       {.source = settings::CaptureSource{settings::WindowTarget{404}}},
       "That window is no longer open. Choose it again."},
      {[](FakeScreenCapture& c) { c.set_content({}); }, {}, "No display to record"},
      {[](FakeScreenCapture& c) {
         // Both steps are set to fail; the sentence expected is the stream's, so the microphone's
         // failure does not hide it.
         c.fail_stream_step(StreamFailure::Microphone, "no audio server");
         c.fail_stream_step(StreamFailure::Stream, "no screen");
       },
       {},
       "Could not create the capture stream: no screen"},
      {[](FakeScreenCapture& c) { c.fail_stream_step(StreamFailure::AttachOutput, "disk full"); },
       {},
       "Could not attach the recording file: disk full"},
      {[](FakeScreenCapture& c) {
         platform::fake::FakeStreamScript script;
         script.start_failure = "no frames";
         c.set_stream_script(script);
       },
       {},
       "Recording could not start (no frames). Check that the screen can be captured (on Wayland: that screen "
       "sharing was allowed in the desktop's dialog) and that a PulseAudio "
       "server answers for the microphone."},
  };
  // A new fake for each row keeps one row's failures out of the next. recorder_ stays the same, so
  // a failed start must also leave it free, or the next row would get the sentence for a running
  // recording.
  for (const auto& row : rows) {
    auto capture = std::make_shared<FakeScreenCapture>();
    row.script(*capture);
    services_.capture = capture;
    auto failed = start(row.options);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(), row.sentence);
    EXPECT_TRUE(project_folders().empty()) << row.sentence;
    EXPECT_FALSE(is_recording(recorder_));
  }
}

TEST_F(StartRecordingTest, UnusableLibraryFailsBeforeAnythingStarts) {
  fs::remove_all(root());
  // With a plain file in the library's place no project folder can be made below it.
  test_support::write_file_text(root(), "not a folder");
  auto failed = start();
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().display().starts_with("File error: ")) << failed.error().display();
  EXPECT_TRUE(capture_->streams().empty());
  EXPECT_FALSE(is_recording(recorder_));
}

TEST_F(StartRecordingTest, WithNeitherSourceNorDisplayThePointersDisplayIsRecorded) {
  const platform::DisplayInfo main_display{.id = 1, .bounds = {0, 0, 1512, 982}, .pixel_scale = 2.0};
  const platform::DisplayInfo side{.id = 2, .bounds = {1512, 0, 1920, 1080}, .pixel_scale = 1.0};
  capture_->set_layout({.displays = {main_display, side}, .main_display_id = 1});
  capture_->set_content({.displays = {main_display, side}});
  // x 2000 lies between 1512 and 3432, the side display's span.
  pointer_->move_to(platform::Point{2000, 500});
  ASSERT_TRUE(start().has_value());
  const auto created_with = capture_->streams().back()->lock_ignoring_poison()->created_with;
  EXPECT_EQ(std::get<platform::DisplayContent>(created_with.content).display_id, 2u);
}

// The time is passed in, so exact values can be compared without sleeping.
TEST(RecordingState, ElapsedTimeLeavesOutPausesAndStandsStillWhilePaused) {
  RecordingSession session;
  session.project_id = "p";
  const auto t0 = MonotonicClock::now();
  session.started_at = t0;
  // Ten seconds minus the pause from 1 to 3 leave 8000 ms. Counting the inverted pause as -1000
  // would add a second and give 9000.
  session.completed_pauses = {{t0 + 1s, t0 + 3s}, {t0 + 5s, t0 + 4s}};  // the inverted one counts 0
  EXPECT_EQ(recording_state_at(session, t0 + 10s), (RecordingState{"p", 8000, false}));
  session.open_pause = t0 + 10s;
  // The open pause takes off everything since 10 s: 12 - 2 - 2 = 8, and at 20 s it is 20 - 2 - 10
  // = 8.
  EXPECT_EQ(recording_state_at(session, t0 + 12s), (RecordingState{"p", 8000, true}));
  EXPECT_EQ(recording_state_at(session, t0 + 20s).elapsed_ms, 8000u);
  EXPECT_EQ(json::to_compact(recording_state_at(session, t0 + 12s)),
            R"({"projectId":"p","elapsedMs":8000,"paused":true})");

  session.open_pause.reset();
  // 1500 ms minus the 2000 ms pause is -500; stored unsigned without the limit, it would become a
  // huge number.
  EXPECT_EQ(recording_state_at(session, t0 + 1500ms).elapsed_ms, 0u) << "a negative result gives 0";
}

}  // namespace
}  // namespace vantorix::recording
