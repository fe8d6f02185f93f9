/*
 * Runs the recording commands against fake screen, pointer, trash and input monitoring services,
 * with a library in a temporary folder. The fixture puts the library, the recorder, the capture
 * services and the keystroke settings into the harness's state registry, where the commands and
 * is_capture_busy share them. Tests set up failures on capture_, send a command and then look at
 * the reply, the emitted events, the library folder or the streams opened.
 */
#include "app/commands/recording_commands.h"

#include "app/startup/capture_busy.h"
#include "library/project/library.h"
#include "platform/fake/fake_input_monitoring.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_trash.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"
#include "recording/stream_recording.h"
#include "settings/keystroke_settings_store.h"
#include "support/command_harness.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;

class RecordingCommands : public ::testing::Test {
 protected:
  RecordingCommands() {
    fs::create_directories(root());
    fs::create_directories(folder_.path() / "trash");
    harness_.states().manage(
        library::Library(root(), std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")));
    harness_.states().manage(recording::Recorder{});
    // The test keeps its own share of capture_, so it can change the fake's answers after the
    // services were handed over.
    harness_.states().manage(recording::CaptureServices{capture_, std::make_shared<platform::fake::FakePointer>()});
    harness_.states().manage(
        settings::load_keystroke_settings(folder_.path(), std::make_shared<platform::fake::FakeInputMonitoring>()));
  }

  fs::path root() const { return folder_.path() / "Vantorix"; }

  // A reply that never came is given its own text, so it fails a comparison instead of being
  // dereferenced. Failures get a leading '!', successes are the bare JSON.
  std::string call(std::string name, const std::string& arguments) {
    auto reply = harness_.call(std::move(name), arguments);
    if (!reply) return "<no reply>";
    return (CommandHarness::is_success(*reply) ? "" : "!") + CommandHarness::text_of(*reply);
  }

  bool library_is_empty() const { return fs::is_empty(root()); }

  // Declared first because the constructor builds the library and the settings on its path; it is
  // also destroyed last, after the harness that holds them.
  test_support::TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeScreenCapture> capture_ = std::make_shared<platform::fake::FakeScreenCapture>();
  CommandHarness harness_{recording_commands()};
};

TEST_F(RecordingCommands, StartedRecordingIsWhatTheStateAndTheBusyTestSee) {
  EXPECT_EQ(call("recording_state", "{}"), "null");
  EXPECT_FALSE(is_capture_busy(harness_.states()));

  const std::string started = call("start_recording", R"({"options":{"title":"Demo","quick":false}})");
  ASSERT_FALSE(started.starts_with("!")) << started;
  EXPECT_NE(started.find(R"("title":"Demo")"), std::string::npos) << started;
  EXPECT_NE(started.find(R"("status":"recording")"), std::string::npos) << started;
  EXPECT_NE(started.find(R"("sizeBytes":)"), std::string::npos) << started;

  const std::string state = call("recording_state", "{}");
  EXPECT_TRUE(state.starts_with(R"({"projectId":")")) << state;
  EXPECT_NE(state.find(R"("paused":false})"), std::string::npos) << state;
  EXPECT_TRUE(is_capture_busy(harness_.states()));
  // The recorder holds one recording at a time; the refusal comes even with empty options, which
  // are themselves acceptable.
  EXPECT_EQ(call("start_recording", R"({"options":{}})"), "!A recording is already running");
}

TEST_F(RecordingCommands, MicrophoneThatFailsLeavesARecordingOfTheScreenAndANoticeForEveryWindow) {
  std::vector<std::string> notices;
  harness_.events().listen(std::string(recording::kRecordingSourceNoticeEvent),
                           [&](const common::json::Value& payload) { notices.push_back(common::json::to_compact(payload)); });
  // Has to be set before the start, since the microphone is opened while start_recording runs.
  capture_->fail_stream_step(platform::StreamFailure::Microphone, "no sound server answers (PulseAudio or PipeWire)");
  const std::string started = call("start_recording", R"({"options":{"quick":true}})");
  ASSERT_FALSE(started.starts_with("!")) << started;
  EXPECT_NE(started.find(R"("status":"recording")"), std::string::npos) << started;
  EXPECT_EQ(notices, (std::vector<std::string>{
                         R"({"message":"Recording without the microphone. Microphone capture is unavailable: no sound )"
                         R"j(server answers (PulseAudio or PipeWire)"})j"}));

  // A second start would be refused while the first recording runs, so that one is discarded
  // first.
  ASSERT_FALSE(call("discard_recording", "{}").starts_with("!"));
  ASSERT_FALSE(call("start_recording", R"({"options":{"quick":true,"microphone":false}})").starts_with("!"));
  EXPECT_EQ(notices.size(), 1u) << "a recording that asked for no microphone lost nothing";
}

TEST_F(RecordingCommands, UnreadableOptionsAreRefusedBeforeAnythingIsCreated) {
  struct Row {
    std::string arguments;
    std::string reply;
  };
  // The errors lie at three depths: an unknown kind inside the nested source, a null where a
  // boolean field is expected, and options that are not an object at all. An explicit null is not
  // treated like a field left out.
  const Row rows[] = {
      {R"({"options":{"source":{"kind":"screen","displayId":1}}})",
       "!invalid args `options` for command `start_recording`: unknown variant `screen`, expected one of "
       "`display`, `window`, `area`"},
      {R"({"options":{"microphone":null}})",
       "!invalid args `options` for command `start_recording`: invalid type: null, expected a boolean"},
      {R"({"options":"quick"})",
       "!invalid args `options` for command `start_recording`: invalid type: string \"quick\", expected struct "
       "StartOptions"},
  };
  for (const auto& row : rows) EXPECT_EQ(call("start_recording", row.arguments), row.reply);
  EXPECT_TRUE(library_is_empty());
  // Together with the empty library this shows that options are read in full before a project
  // folder or a capture stream is made.
  EXPECT_TRUE(capture_->streams().empty());
}

TEST_F(RecordingCommands, DisplaysAndPermissionAnswerAsJson) {
  EXPECT_EQ(
      call("list_displays", "{}"),
      R"([{"id":1,"x":0.0,"y":0.0,"width":1512,"height":982,"isMain":true,"isBuiltin":true,"hasPointer":false}])");
  EXPECT_EQ(call("screen_permission", "{}"), "true");
  capture_->set_request_answer(false);
  EXPECT_EQ(call("request_screen_permission", "{}"), "false");
  capture_->fail_content("denied");
  // Compares just the start, leaving any advice after the reason free to change.
  EXPECT_TRUE(call("list_displays", "{}").starts_with("!The screen could not be captured (denied)."));
}

TEST(CaptureBusy, RecorderThatCannotBeLockedIsBusyAndAMissingOneIsNot) {
  StateRegistry states;
  // Nothing has been registered yet, so there is no recorder that could be busy.
  EXPECT_FALSE(is_capture_busy(states));
  states.manage(recording::Recorder{});
  auto* recorder = states.find<recording::Recorder>();
  try {
    // The lock has to be held when the exception leaves the block: unwinding releases it, and the
    // recorder then counts as busy because its state can no longer be relied on.
    auto held = recorder->lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
    // Leaving the lock by the exception poisons it.
  }
  EXPECT_TRUE(is_capture_busy(states));
}

}  // namespace
}  // namespace vantorix::app::commands
