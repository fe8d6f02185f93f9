#include "app/startup/managed_state.h"

#include "app/startup/capture_busy.h"
#include "library/project/library.h"
#include "recording/recorder.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"
#include "support/assembled_app.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
using test_support::AssembledApp;
using test_support::read_file_text;

// A settings file's content before the start, none for a missing file, and what its command
// answers afterwards.
struct LoaderCase {
  std::optional<std::string> file;
  std::string reply;
};

// The answer of `command` in an application started with `file` in the data folder.
std::string answer_after_start(const std::string& file_name, const std::optional<std::string>& content,
                               const std::string& command) {
  AssembledApp assembled;
  if (content) {
    fs::create_directories(assembled.data_folder());
    test_support::write_file_text(assembled.data_folder() / file_name, *content);
  }
  if (auto setup = assembled.setup(); !setup) return "setup failed: " + setup.error().display();
  const std::string reply = assembled.call(command, "{}");
  if (content) {
    EXPECT_EQ(read_file_text(assembled.data_folder() / file_name), *content) << "rewritten at start";
  }
  return reply;
}

TEST(ManagedState, CapturePreferencesFallBackToAnEmptyUnsavedRecord) {
  const std::string unsaved = R"({"storage":{},"saved":false})";
  const std::vector<LoaderCase> cases = {
      {std::nullopt, unsaved},
      {"", unsaved},
      {"{\"storage\":", unsaved},
      {R"({"storage":[]})", unsaved},
      {R"({"storage":{"vantorix-self-timer":"3"},"storage":{}})", unsaved},
      {R"({"storage":{"vantorix-self-timer":"3"}} {})", unsaved},
      {R"({"storage":{"vantorix-self-timer":"3"},"lastAreaDisplay":4294967296})", unsaved},
      {"{}", R"({"storage":{},"saved":true})"},
      {R"({"storage":{"vantorix-self-timer":"3"},"newer":1})",
       R"({"storage":{"vantorix-self-timer":"3"},"saved":true})"},
  };
  for (const LoaderCase& c : cases) {
    EXPECT_EQ(answer_after_start("capture-prefs.json", c.file, "get_capture_prefs"), c.reply)
        << c.file.value_or("(missing)");
  }
}

TEST(ManagedState, KeystrokeSettingsTakeEachMissingOrBrokenPartFromTheDefaults) {
  const std::string defaults =
      R"({"settings":{"capture":"off","style":{"theme":"dark","size":"medium","position":"bottom"}},"permission":false})";
  const std::vector<LoaderCase> cases = {
      {std::nullopt, defaults},
      {"", defaults},
      {"{}", defaults},
      {"{\"capture\":\"all\"", defaults},
      {R"({"capture":"everything"})", defaults},
      {R"({"capture":3})", defaults},
      {R"({"capture":"all","style":{"size":"huge"}})", defaults},
      {R"({"style":{"size":"large"},"newer":true})",
       R"({"settings":{"capture":"off","style":{"theme":"dark","size":"large","position":"bottom"}},"permission":false})"},
  };
  for (const LoaderCase& c : cases) {
    EXPECT_EQ(answer_after_start("keystrokes.json", c.file, "keystroke_settings"), c.reply)
        << c.file.value_or("(missing)");
  }
}

// Leaves the object's guard poisoned, as a holder that failed half way would.
template <class T>
void poison(AssembledApp& assembled) {
  try {
    auto held = assembled.states().find<T>()->lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
}

TEST(ManagedState, PoisonedLocksFollowEachObjectsRule) {
  AssembledApp assembled;
  fs::create_directories(assembled.data_folder());
  const std::string prefs = R"({"storage":{"vantorix-self-timer":"3"}})";
  test_support::write_file_text(assembled.data_folder() / "capture-prefs.json", prefs);
  test_support::write_file_text(assembled.data_folder() / "keystrokes.json", R"({"capture":"all"})");
  ASSERT_TRUE(assembled.setup());

  // The capture preferences are hidden and refuse changes; whether they were saved still shows.
  poison<settings::CapturePrefsStore>(assembled);
  EXPECT_EQ(assembled.call("get_capture_prefs", "{}"), R"({"storage":{},"saved":true})");
  EXPECT_EQ(assembled.call("update_capture_prefs", R"({"patch":{"storage":{"vantorix-self-timer":"5"}}})"),
            "!Capture settings are unavailable");
  EXPECT_EQ(read_file_text(assembled.data_folder() / "capture-prefs.json"), prefs);

  // The keystroke settings read as the defaults and refuse to take new ones.
  poison<settings::KeystrokeSettingsStore>(assembled);
  EXPECT_EQ(
      assembled.call("keystroke_settings", "{}"),
      R"({"settings":{"capture":"off","style":{"theme":"dark","size":"medium","position":"bottom"}},"permission":false})");
  EXPECT_EQ(assembled.call("save_keystroke_settings", R"({"settings":{"capture":"shortcuts"}})"),
            "!Settings are unavailable");

  // A recorder that cannot be locked counts as recording: the application is busy and no new
  // recording starts, but there is no recording state to report.
  poison<recording::Recorder>(assembled);
  EXPECT_TRUE(is_capture_busy(assembled.states()));
  EXPECT_EQ(assembled.call("recording_state", "{}"), "null");
  EXPECT_EQ(assembled.call("start_recording", R"({"options":{"title":"Demo"}})"), "!A recording is already running");

  // The library's own lock is taken over after a holder failed.
  const library::Library& library = *assembled.states().find<library::Library>();
  try {
    auto held = library.lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(assembled.call("list_projects", "{}"), "[]");
}

}  // namespace
}  // namespace vantorix::app
