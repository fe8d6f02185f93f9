// The global shortcuts end to end inside the core: start-up files, registration with the
// desktop's facility (refusals, suspension), the three commands, and presses reaching their
// actions.
#include "app/commands/shortcut_commands.h"
#include "app/shortcuts/shortcut_registration.h"
#include "app/shortcuts/shortcut_targets.h"
#include "app/startup/application.h"
#include "platform/fake/fake_global_shortcuts.h"
#include "settings/shortcuts_state.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/recorded_frames.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test_support::CommandHarness;

// Takes the parsed value without a check, so pass only text that parses.
platform::Accelerator combination(std::string_view text) { return *platform::parse_accelerator(text); }

// A test first prepares the settings file and the facility's refusals, then calls start(), which
// reads the one and meets the other. Presses and commands come after that; their effects are read
// from acts_, from the events sent to the main window and from the facility's list.
class ShortcutsTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE needs a function that returns void, so this cannot move into a constructor.
  void SetUp() override {
    context::WindowConfig main;
    main.label = "main";
    ASSERT_TRUE(app().windows().create(main));
    app().events().attach("main", frames_);
  }

  // The start-up step, with the targets a test watches.
  void start() {
    // The targets that act note their name in acts_. The two that answer a question read the
    // fixture's fields at the moment of the call, so a test can change bar_visible_ and recording_
    // between presses.
    ShortcutTargets targets;
    targets.create_recorder_window = [this]() -> common::Result<void> {
      acts_.push_back("create bar");
      return {};
    };
    targets.is_recorder_visible = [this]() -> std::optional<bool> { return bar_visible_; };
    targets.open_recorder_bar = [this]() -> common::Result<void> {
      acts_.push_back("open bar");
      return {};
    };
    targets.show_recorder_window = [this](std::string_view mode) -> common::Result<void> {
      acts_.push_back("show bar " + std::string(mode));
      return {};
    };
    targets.is_recording = [this] { return recording_; };
    targets.start_text_capture = [this]() -> common::Result<void> {
      acts_.push_back("text capture");
      return {};
    };
    app().states().manage(std::move(targets));
    load_and_register_shortcuts(app(), data_.path(), facility_);
  }

  Application& app() { return harness_.application(); }
  // The state is used without a check, so call this after start().
  settings::Shortcuts& shortcuts() { return *app().states().find<settings::Shortcuts>(); }

  void write_settings(std::string_view text) { test_support::write_file_text(data_.path() / "shortcuts.json", std::string(text)); }

  // The user presses the keys; the action runs once the main thread's queue drains.
  bool press(std::string_view text) {
    // True means that the facility had the combination registered, not that an action did
    // something: in PressesReachTheirActions a press without a bar window still returns true.
    const bool delivered = facility_->press(combination(text));
    app().runtime().main_loop().restart();
    app().runtime().main_loop().poll();
    return delivered;
  }

  std::vector<std::string> shortcut_events() {
    std::vector<std::string> events;
    for (const auto& frame : frames_->received()) {
      if (frame.find(R"("event":"global-shortcut")") != std::string::npos) {
        // The key and its colon are 10 characters, so the rest starts at the payload. The closing
        // brace of the frame itself remains, hence the extra brace at the end of the expected
        // texts.
        events.push_back(frame.substr(frame.find(R"("payload":)") + 10));
      }
    }
    return events;
  }

  // A failed command's text comes back with "!" in front, which tells it from a reply.
  std::string call(std::string name, std::string_view arguments) {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }

  test_support::TemporaryFolder data_;
  CommandHarness harness_{commands::shortcut_commands()};
  std::shared_ptr<platform::fake::FakeGlobalShortcuts> facility_ = std::make_shared<platform::fake::FakeGlobalShortcuts>();
  std::shared_ptr<test_support::RecordedFrames> frames_ = std::make_shared<test_support::RecordedFrames>();
  std::vector<std::string> acts_;
  // True for a visible bar, false for a hidden one, nullopt when there is no bar window.
  std::optional<bool> bar_visible_ = true;
  bool recording_ = false;
};

TEST_F(ShortcutsTest, StartUpFilesGiveTheSettingsInForceWithoutWritingThem) {
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::optional<std::string> capture_window;  // the setting in force
    std::optional<std::string> capture_area;
  } rows[] = {
      {"no file", std::nullopt, "Alt+Cmd+Shift+Digit0", "Alt+Cmd+Shift+Digit3"},
      {"not JSON", "{nope", "Alt+Cmd+Shift+Digit0", "Alt+Cmd+Shift+Digit3"},
      {"blank", "  \n", "Alt+Cmd+Shift+Digit0", "Alt+Cmd+Shift+Digit3"},
      {"wrong type", R"({"captureArea":3})", "Alt+Cmd+Shift+Digit0", "Alt+Cmd+Shift+Digit3"},
      {"text after the value", R"({} {})", "Alt+Cmd+Shift+Digit0", "Alt+Cmd+Shift+Digit3"},
      // The default that fills the missing key gives up the combination the file gave another.
      {"a default yields", R"({"captureArea":"Alt+Cmd+Shift+Digit0"})", std::nullopt, "Alt+Cmd+Shift+Digit0"},
      {"written in another order", R"({"captureWindow":"shift+cmd+alt+digit3"})", std::nullopt, "Alt+Cmd+Shift+Digit3"},
      {"no conflict", R"({"captureWindow":"Ctrl+KeyW"})", "Ctrl+KeyW", "Alt+Cmd+Shift+Digit3"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    test_support::TemporaryFolder folder;
    if (row.file) test_support::write_file_text(folder.path() / "shortcuts.json", *row.file);
    CommandHarness harness(commands::shortcut_commands());
    load_and_register_shortcuts(harness.application(), folder.path(), std::make_shared<platform::fake::FakeGlobalShortcuts>());
    const auto current = settings::current_shortcut_settings(*harness.states().find<settings::Shortcuts>());
    EXPECT_EQ(current.capture_window, row.capture_window);
    EXPECT_EQ(current.capture_area, row.capture_area);
    // Holds for the broken files too: the defaults apply in memory and the text on disk stays byte
    // for byte.
    if (row.file) {
      EXPECT_EQ(test_support::read_file_text(folder.path() / "shortcuts.json"), *row.file);
    } else {
      EXPECT_FALSE(fs::exists(folder.path() / "shortcuts.json"));
    }
  }
}

TEST_F(ShortcutsTest, RefusedAndInvalidShortcutsLeaveOnlyTheirOwnActionsInactive) {
  // "KeyR" is a known key without a modifier, "Cmd+Hyper" is not a combination at all, and the
  // next line has the facility refuse a valid one. Each gives a different error text.
  write_settings(R"({"record":"KeyR","captureText":"Cmd+Hyper","selfTimer":"Ctrl+Alt+KeyT"})");
  facility_->refuse(combination("Alt+Cmd+Shift+Digit4"));
  start();
  // The settings come back as the file spelled them, invalid ones included; the problem is
  // reported beside them, under the action's name.
  EXPECT_EQ(call("get_shortcuts", "{}"),
            R"({"settings":{"enabled":true,"toggleRecorder":"Cmd+Shift+Digit2","captureArea":"Alt+Cmd+Shift+Digit3",)"
            R"("captureScreen":"Alt+Cmd+Shift+Digit4","record":"KeyR","scrollCapture":"Alt+Cmd+Shift+Digit6",)"
            R"("captureText":"Cmd+Hyper","captureSop":"Alt+Cmd+Shift+Digit8","capturePreviousArea":"Alt+Cmd+Shift+Digit9",)"
            R"("captureWindow":"Alt+Cmd+Shift+Digit0","selfTimer":"Ctrl+Alt+KeyT","captureImmediately":false},)"
            R"("errors":{"capture-screen":"The X server did not accept this shortcut: another application may hold it",)"
            R"("capture-text":"Cmd+Hyper is not a shortcut Vantorix can use",)"
            R"x("record":"A shortcut needs Ctrl, Alt, Super or Shift (or a function key)"}})x");
  // Ten actions have a shortcut set here; three failed and seven remain. ElementsAre also fixes
  // the order, which is not that of the settings.
  EXPECT_THAT(facility_->registered(),
              ElementsAre("Super+Shift+Digit2", "Alt+Super+Shift+Digit3", "Alt+Super+Shift+Digit9",
                          "Alt+Super+Shift+Digit0", "Alt+Super+Shift+Digit6", "Ctrl+Alt+KeyT", "Alt+Super+Shift+Digit8"));
}

TEST_F(ShortcutsTest, SuspensionRegistersNothingAndKeepsTheLastErrors) {
  facility_->refuse(combination("Alt+Cmd+Shift+Digit4"));
  start();
  EXPECT_EQ(call("suspend_shortcuts", R"({"suspended":true})"), "null");
  EXPECT_THAT(facility_->registered(), IsEmpty());
  EXPECT_FALSE(press("Cmd+Shift+Digit2"));
  EXPECT_THAT(call("get_shortcuts", "{}"), HasSubstr(R"("errors":{"capture-screen":"The X server did not accept this shortcut: another application may hold it"})"));

  EXPECT_EQ(call("suspend_shortcuts", R"({"suspended":false})"), "null");
  // The defaults set nine combinations, Digit0 and Digit2 to Digit9, and leave the self-timer
  // without one. The facility still refuses Digit4, so eight are registered.
  EXPECT_EQ(facility_->registered().size(), 8u);
  EXPECT_TRUE(press("Cmd+Shift+Digit2"));
  // One event: the press made during the suspension was dropped, not kept for later.
  EXPECT_THAT(shortcut_events(), ElementsAre(R"({"action":"toggle-recorder","immediate":false}})"));
}

TEST_F(ShortcutsTest, SavingWritesTheFileAsReceivedAndRegistersAgain) {
  start();
  // One text with blanks and a lower-case cmd, one null that turns an action off, and one function
  // key, which needs no modifier. Keys left out take their defaults.
  const std::string reply = call("save_shortcuts", R"({"settings":{"record":"  cmd + KeyR ","captureArea":null,"selfTimer":"F5"}})");
  EXPECT_THAT(reply, HasSubstr(R"("record":"  cmd + KeyR ","scrollCapture")"));
  EXPECT_THAT(reply, HasSubstr(R"("errors":{})"));
  EXPECT_THAT(test_support::read_file_text(data_.path() / "shortcuts.json"), HasSubstr("\"record\": \"  cmd + KeyR \",\n"));
  // The text kept with its blanks is registered as Super+KeyR. Digit3 is gone since captureArea is
  // null, and F5 is added, so the count stays at nine.
  EXPECT_THAT(facility_->registered(), ElementsAre("Super+Shift+Digit2", "Alt+Super+Shift+Digit9", "Alt+Super+Shift+Digit4",
                                                   "Alt+Super+Shift+Digit0", "Super+KeyR", "Alt+Super+Shift+Digit6", "F5",
                                                   "Alt+Super+Shift+Digit7", "Alt+Super+Shift+Digit8"));
  // Turned off: nothing registered and nothing reported.
  EXPECT_THAT(call("save_shortcuts", R"({"settings":{"enabled":false,"record":"F2"}})"), HasSubstr(R"("errors":{})"));
  EXPECT_THAT(facility_->registered(), IsEmpty());
}

TEST_F(ShortcutsTest, AFailedSaveChangesNothing) {
  write_settings(R"({"record":"Ctrl+KeyR"})");
  start();
  // Taken after start(), whose own requests would count otherwise. An equal number at the end
  // shows that a failed save does not even try to register again.
  const auto before = facility_->requested().size();
  // The first pair is spelled differently but is the same combination once parsed. The second row
  // shows that a set is checked even when it turns the shortcuts off.
  const struct {
    const char* arguments;
    std::string failure;
  } rows[] = {
      {R"({"settings":{"captureArea":"Cmd+Shift+KeyK","captureScreen":"shift+cmd+KeyK"}})",
       "!Capture area and Capture screen use the same shortcut"},
      {R"({"settings":{"enabled":false,"record":"KeyR"}})", "!A shortcut needs Ctrl, Alt, Super or Shift (or a function key)"},
      {R"({"settings":{"record":"Cmd+Bogus"}})", "!Cmd+Bogus is not a shortcut Vantorix can use"},
  };
  for (const auto& row : rows) EXPECT_EQ(call("save_shortcuts", row.arguments), row.failure);
  EXPECT_THAT(call("save_shortcuts", R"({"settings":{"record":7}})"), HasSubstr("!"));
  EXPECT_EQ(facility_->requested().size(), before);
  EXPECT_EQ(test_support::read_file_text(data_.path() / "shortcuts.json"), R"({"record":"Ctrl+KeyR"})");
  EXPECT_EQ(settings::current_shortcut_settings(shortcuts()).record, "Ctrl+KeyR");
}

TEST_F(ShortcutsTest, AFolderThatCannotBeWrittenFailsWithAFileError) {
  // The data folder's place holds a file: the folder cannot be created.
  const fs::path blocked = data_.path() / "blocked";
  test_support::write_file_text(blocked, "x");
  CommandHarness harness(commands::shortcut_commands());
  load_and_register_shortcuts(harness.application(), blocked, facility_);
  const std::string reply = CommandHarness::marked_text(harness.call("save_shortcuts", R"({"settings":{"record":"F2"}})"));
  EXPECT_THAT(reply, HasSubstr("!File error: "));
  // The record shortcut is still the default and not F2, so a failed write leaves the settings in
  // memory alone.
  EXPECT_EQ(settings::current_shortcut_settings(*harness.states().find<settings::Shortcuts>()).record,
            "Alt+Cmd+Shift+Digit5");
}

TEST_F(ShortcutsTest, APoisonedSettingsLockFailsTheSaveAfterTheWrite) {
  start();
  try {
    // The guard is held while the exception passes, which poisons the lock. The save writes the
    // file before it needs this lock, so F2 is on disk although the command fails.
    auto locked = shortcuts().settings().lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(call("save_shortcuts", R"({"settings":{"record":"F2"}})"), "!Shortcuts are unavailable");
  EXPECT_THAT(test_support::read_file_text(data_.path() / "shortcuts.json"), HasSubstr("\"record\": \"F2\""));
  // Readers fall back to the built-in set.
  EXPECT_EQ(settings::current_shortcut_settings(shortcuts()), settings::default_shortcut_settings());
}

TEST_F(ShortcutsTest, PressesReachTheirActions) {
  start();
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit3"));  // capture-area
  // release() does not run the loop here, but the next press() does, so an action caused by this
  // release would show up in the lists below.
  EXPECT_TRUE(facility_->release(combination("Alt+Cmd+Shift+Digit3")));
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit5"));  // record
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit7"));  // capture-text: no bar, no event
  bar_visible_ = false;
  EXPECT_TRUE(press("Cmd+Shift+Digit2"));  // toggle-recorder with the bar hidden: opens it
  recording_ = true;
  // The bar is still hidden, yet this press sends its event without opening it.
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit5"));  // record while recording: immediate
  bar_visible_ = std::nullopt;
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit4"));  // no bar window: nothing
  // In order of the presses: two entries for capture-area, two for record, one for text capture,
  // two for the recorder toggle, then one each for the last two. Creating the bar comes first for
  // each action but the text capture.
  EXPECT_THAT(acts_, ElementsAre("create bar", "show bar screenshot", "create bar", "show bar record", "text capture",
                                 "create bar", "open bar", "create bar", "create bar"));
  EXPECT_THAT(shortcut_events(), ElementsAre(R"({"action":"capture-area","immediate":false}})",
                                             R"({"action":"record","immediate":false}})",
                                             R"({"action":"record","immediate":true}})"));
}

TEST_F(ShortcutsTest, ImmediateCapturesSkipTheBar) {
  write_settings(R"({"captureImmediately":true})");
  start();
  EXPECT_TRUE(press("Alt+Cmd+Shift+Digit4"));
  // No "show bar screenshot" follows, unlike for capture-area in the test above; the bar window is
  // still created first.
  EXPECT_THAT(acts_, ElementsAre("create bar"));
  EXPECT_THAT(shortcut_events(), ElementsAre(R"({"action":"capture-screen","immediate":true}})"));
}

}  // namespace
}  // namespace vantorix::app
