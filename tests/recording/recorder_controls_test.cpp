/*
 * Runs the recorder's commands against a fake screen capture and checks what they reply, which
 * state they leave and what ends up in the project on disk. A test scripts the fake first, then
 * starts a recording, gives commands and reads the project back from the library. One recorder
 * serves a whole test, so a recording must be stopped or discarded before the next start can
 * succeed. Stops are checked for their error sentences, pauses for the filter they set and the
 * time ranges they store.
 */
#include "recording/pause_resume.h"
#include "recording/start_recording.h"
#include "recording/stop_recording.h"

#include "library/project/project.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_key_events.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_trash.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::fake::FakeScreenCapture;
using platform::fake::FakeStreamScript;

// The recorder's commands over the fake capture, in a library of their own.
class RecorderControlsTest : public ::testing::Test {
 protected:
  RecorderControlsTest() {
    fs::create_directories(root());
    fs::create_directories(folder_.path() / "trash");
    services_.capture = capture_;
    services_.pointer = std::make_shared<platform::fake::FakePointer>();
    services_.keys = keys_;
  }

  fs::path root() const { return folder_.path() / "Vantorix"; }

  // A running recording; its project id.
  std::string start(std::optional<settings::KeystrokeSettings> keys = std::nullopt) {
    auto entry = start_recording(recorder_, library_, services_, {}, keys);
    // The streamed text is evaluated only when the expectation fails, so error() is not asked for
    // after a successful start. ASSERT_TRUE would not compile here, as it returns without a value.
    EXPECT_TRUE(entry.has_value()) << entry.error().display();
    return entry ? entry->project.id : std::string();
  }

  // Reads the file afresh on each call and dereferences the result unchecked, so the id must
  // belong to a project that can be read.
  library::Project project(const std::string& id) { return *library::read_project_file(library_, id); }

  // Turns a command's result into one string, either a word for success or the error's sentence,
  // so that a table can hold both in one column. Names other than pause, resume and stop run the
  // discard.
  std::string command(std::string_view name) {
    if (name == "pause") return outcome(pause_recording(recorder_, services_));
    if (name == "resume") return outcome(resume_recording(recorder_));
    if (name == "stop") {
      auto stopped = stop_recording(recorder_, library_, services_);
      return stopped ? "ready" : stopped.error().display();
    }
    auto discarded = discard_recording(recorder_, library_, services_);
    return discarded ? "discarded" : discarded.error().display();
  }

  static std::string outcome(const common::Result<RecordingState>& state) {
    if (!state) return state.error().display();
    return state->paused ? "paused" : "recording";
  }

  // Members are initialised in this order: library_ calls root(), which reads folder_, so folder_
  // must stay above it.
  test_support::TemporaryFolder folder_;
  library::Library library_{root(), std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")};
  std::shared_ptr<FakeScreenCapture> capture_ = std::make_shared<FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakeKeyEvents> keys_ = std::make_shared<platform::fake::FakeKeyEvents>();
  CaptureServices services_;
  common::Guarded<Recorder> recorder_;
};

TEST_F(RecorderControlsTest, EachCommandInEachState) {
  struct Row {
    const char* state;
    const char* command;
    const char* outcome;
    const char* state_after;  // what recording_state says then: "idle", "recording" or "paused"
  };
  const Row rows[] = {
      {"idle", "pause", "Nothing is recording", "idle"},
      {"idle", "resume", "Nothing is recording", "idle"},
      {"idle", "stop", "Nothing is recording", "idle"},
      {"idle", "discard", "Nothing is recording", "idle"},
      {"recording", "pause", "paused", "paused"},
      {"recording", "resume", "recording", "recording"},
      {"recording", "stop", "ready", "idle"},
      {"recording", "discard", "discarded", "idle"},
      {"paused", "pause", "paused", "paused"},
      {"paused", "resume", "recording", "recording"},
      {"paused", "stop", "ready", "idle"},
      {"paused", "discard", "discarded", "idle"},
  };
  // The rows share one recorder. The stop at the end of the loop brings it back to idle; without
  // it, the row after a pause or resume would meet a running recording and its start would fail.
  // That stop's result is ignored, since many rows have nothing left to stop.
  for (const Row& row : rows) {
    if (std::string(row.state) != "idle") start();
    if (std::string(row.state) == "paused") {
      ASSERT_EQ(command("pause"), "paused");
    }
    // For paused / pause this is the second pause in a row: it replies paused again and is not an
    // error.
    EXPECT_EQ(command(row.command), row.outcome) << row.state << " / " << row.command;
    const auto state = recording_state(recorder_);
    const std::string after = !state ? "idle" : state->paused ? "paused" : "recording";
    EXPECT_EQ(after, row.state_after) << row.state << " / " << row.command;
    (void)stop_recording(recorder_, library_, services_);
  }
}

TEST_F(RecorderControlsTest, APauseHidesEveryApplicationAndEndsInThePausedRanges) {
  capture_->set_content({.displays = {{.id = 1, .bounds = {0, 0, 1512, 982}, .pixel_scale = 2.0}},
                         .windows = {},
                         .applications = {{.process_id = 7, .name = "Editor"}, {.process_id = 9, .name = "Mail"}}});
  const std::string id = start();
  ASSERT_EQ(command("pause"), "paused");
  const auto record = capture_->streams().back();
  {
    const auto stream = record->lock_ignoring_poison();
    ASSERT_EQ(stream->filter_updates.size(), 1u);
    const auto& paused = std::get<platform::DisplayContent>(stream->filter_updates[0].content);
    EXPECT_EQ(paused.display_id, 1u);
    EXPECT_EQ(paused.excluded_process_ids, (std::vector<std::int32_t>{7, 9}));
    EXPECT_TRUE(paused.excepted_window_ids.empty());
    // Also those the service cannot list (on Wayland: the stream holds its picture).
    EXPECT_TRUE(paused.leaves_out_every_application);
    // The wait for the new content is bounded.
    EXPECT_LE(stream->filter_deadlines[0], platform::MonotonicClock::now() + kFilterChangeTimeout);
  }
  const auto elapsed = recording_state(recorder_)->elapsed_ms;
  std::this_thread::sleep_for(30ms);  // time that must not count while paused
  // Both readings fall within the same pause, so they must be equal to the millisecond although 30
  // ms went by.
  EXPECT_EQ(recording_state(recorder_)->elapsed_ms, elapsed);
  ASSERT_EQ(command("resume"), "recording");
  {
    const auto stream = record->lock_ignoring_poison();
    // Resuming puts back the very filter the stream was created with, so nothing the pause left
    // out stays hidden.
    EXPECT_EQ(stream->filter_updates.back(), stream->created_with);
  }

  ASSERT_EQ(command("pause"), "paused");
  std::this_thread::sleep_for(20ms);    // the length of the pause that the stop ends
  ASSERT_EQ(command("stop"), "ready");  // the open pause ends at the stop
  const library::Project stopped = project(id);
  EXPECT_EQ(stopped.status, "ready");
  ASSERT_EQ(stopped.paused_ranges.size(), 2u);
  // sleep_for waits at least the time asked for, so the length has a lower bound only.
  EXPECT_GE(stopped.paused_ranges[0].end_ms - stopped.paused_ranges[0].start_ms, 30u);
  EXPECT_LE(stopped.paused_ranges[0].end_ms, stopped.paused_ranges[1].start_ms);
  EXPECT_EQ(stopped.files.screen, "screen.mp4");
  EXPECT_EQ(stopped.files.cursor, "cursor.json");
  EXPECT_FALSE(stopped.files.keys);  // no key log was asked for
}

TEST_F(RecorderControlsTest, AFailedFilterChangeChangesNothing) {
  FakeStreamScript script;
  script.update_filter_failure = "the capture did not answer";
  capture_->set_stream_script(script);
  start();
  EXPECT_EQ(command("pause"), "Could not pause: the capture did not answer");
  EXPECT_FALSE(recording_state(recorder_)->paused);
  // The pause's filter is made from a listing taken at the pause, so a listing that fails is a
  // second way for it to fail. Only the start of the sentence is compared, as advice on the
  // session follows it.
  capture_->fail_content("denied");
  EXPECT_EQ(command("pause").find("The screen could not be captured (denied)"), 0u);
}

// The stop's sentences come in a fixed order, and a failed stop leaves a failed project whose
// reason is the sentence returned.
TEST_F(RecorderControlsTest, AStopThatFailsLeavesTheProjectFailedWithItsSentence) {
  struct Row {
    const char* name;
    FakeStreamScript script;
    const char* sentence;  // empty: the stop succeeds
  };
  FakeStreamScript fails;
  fails.ending = FakeStreamScript::Ending::Fails;
  // The output fails and the script gives no file bytes either; the sentence expected is the
  // output's, so it is reported ahead of the file's.
  fails.file_bytes = std::nullopt;
  FakeStreamScript first_stop_fails;
  first_stop_fails.first_stop_failure = "busy";
  first_stop_fails.file_bytes = std::nullopt;
  FakeStreamScript empty;
  empty.file_bytes = std::string();
  FakeStreamScript never_finishes;
  never_finishes.ending = FakeStreamScript::Ending::Silent;
  const Row rows[] = {
      {"the output failed, before the empty file", fails, "The recording could not be saved: the disk is full"},
      {"then the first stop request", first_stop_fails, "Stopping capture failed: busy"},
      {"then an empty file", empty, "The recording file is empty"},
      {"no did-finish: the stop goes on after its wait", never_finishes, ""},
  };
  // One recorder serves these rows too, so a failed stop must also release the recording, or the
  // next start() would be refused.
  for (const Row& row : rows) {
    capture_->set_stream_script(row.script);
    const std::string id = start();
    auto stopped = stop_recording(recorder_, library_, services_);
    const library::Project saved = project(id);
    if (std::string(row.sentence).empty()) {
      ASSERT_TRUE(stopped.has_value()) << row.name << ": " << stopped.error().display();
      EXPECT_EQ(saved.status, "ready") << row.name;
      continue;
    }
    ASSERT_FALSE(stopped.has_value()) << row.name;
    EXPECT_EQ(stopped.error().display(), row.sentence) << row.name;
    EXPECT_EQ(saved.status, "failed") << row.name;
    EXPECT_EQ(saved.failure, row.sentence) << row.name;
    EXPECT_FALSE(saved.files.screen) << row.name;
  }
}

TEST_F(RecorderControlsTest, AStopKeepsTheCameraFieldsAndTheMode) {
  auto entry = start_recording(recorder_, library_, services_, {.camera = true}, std::nullopt);
  ASSERT_TRUE(entry.has_value());
  // The camera fields are written to the project while the recording runs. A stop that saved the
  // project as it was at the start would lose them, so it has to build on what is on disk.
  ASSERT_TRUE(library::change_project(library_, entry->project.id, [](library::Project& p, const fs::path&) {
    p.files.camera = "camera.webm";
    p.camera_error = "was slow";
    return common::Result<void>();
  }));
  ASSERT_EQ(command("stop"), "ready");
  const library::Project saved = project(entry->project.id);
  EXPECT_EQ(saved.mode, "screen_camera");
  EXPECT_EQ(saved.files.camera, "camera.webm");
  EXPECT_EQ(saved.camera_error, "was slow");
  EXPECT_EQ(saved.duration_ms, 2500u);  // the fake's recorded length, as the file's is unknown
}

TEST_F(RecorderControlsTest, ADiscardedRecordingLeavesNothingTheLibraryReads) {
  FakeStreamScript fails;
  // Even a stream whose output fails can be discarded: the failure does not turn into an error or
  // keep the folder.
  fails.ending = FakeStreamScript::Ending::Fails;
  capture_->set_stream_script(fails);
  const std::string id = start();
  ASSERT_EQ(command("discard"), "discarded");
  EXPECT_FALSE(fs::exists(root() / (id + ".vantorix")));
  // Looks at the whole folder, so leftovers under another name would be found as well.
  EXPECT_TRUE(fs::is_empty(root()));
  EXPECT_FALSE(recording_state(recorder_));
}

TEST_F(RecorderControlsTest, KeysPressedWhilePausedAreNotLogged) {
  const settings::KeystrokeSettings all{.capture = settings::KeyCapture::All, .style = {}};
  const std::string id = start(all);
  // Without this wait the first key could come before the log listens, and its absence would say
  // nothing about pauses.
  ASSERT_TRUE(keys_->wait_until_listening());
  const auto press = [&](std::uint16_t code) {
    return keys_->press({.at = platform::MonotonicClock::now(), .key_code = code});
  };
  ASSERT_TRUE(press(0x24));  // Return
  ASSERT_EQ(command("pause"), "paused");
  // The fake takes this press too, so Tab's absence from the log below comes from the pause and
  // not from a lost key.
  ASSERT_TRUE(press(0x30));  // Tab, while paused
  ASSERT_EQ(command("resume"), "recording");
  ASSERT_TRUE(press(0x35));  // Escape
  ASSERT_EQ(command("stop"), "ready");
  const library::Project saved = project(id);
  EXPECT_EQ(saved.files.keys, "keys.json");
  const std::string keys = test_support::read_file_text(root() / (id + ".vantorix") / "keys.json");
  EXPECT_NE(keys.find(R"("label":"Enter")"), std::string::npos) << keys;
  EXPECT_EQ(keys.find(R"("label":"Tab")"), std::string::npos) << keys;
  EXPECT_NE(keys.find(R"("label":"Esc")"), std::string::npos) << keys;
}

}  // namespace
}  // namespace vantorix::recording
