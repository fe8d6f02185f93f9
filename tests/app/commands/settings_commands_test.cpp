/*
 * Drives the capture-preference and keystroke-setting commands through a harness, with JSON
 * arguments in and reply text out, and compares whole replies as strings. The fixture loads both
 * stores from a temporary folder and manages them as states before a command runs. The tests then
 * look past the reply, at the JSON files left in that folder and at a fake input-monitoring
 * permission that counts how often it was requested. GoogleTest builds a new fixture for each
 * test, so calls within one test build on one another while nothing carries over to the next.
 */
#include "app/commands/settings_commands.h"

#include "platform/fake/fake_input_monitoring.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

using test_support::CommandHarness;
using test_support::read_file_text;
using test_support::TemporaryFolder;

class SettingsCommands : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the folder exists and the harness can take states.
  // The keystroke settings share access_ with the test, which is how a test can change the
  // permission after loading.
  SettingsCommands() {
    harness_.states().manage(settings::CapturePrefsStore::load(folder_.path()));
    harness_.states().manage(settings::load_keystroke_settings(folder_.path(), access_));
  }

  // The reply's text, marked "!" when it is a failure.
  std::string call(std::string name, std::string_view arguments) {
    auto reply = harness_.call(std::move(name), arguments);
    // The harness may give no reply at all. This text keeps that case apart from an empty reply
    // and avoids reading an empty optional.
    if (!reply) return "<no reply>";
    return (CommandHarness::is_success(*reply) ? "" : "!") + CommandHarness::text_of(*reply);
  }

  // Members are built in this order and destroyed in reverse, so the harness and the stores it
  // holds go before the folder they were loaded from.
  TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeInputMonitoring> access_ = std::make_shared<platform::fake::FakeInputMonitoring>();
  CommandHarness harness_{settings_commands()};
};

// Pins the command table itself: names, order, where the commands run and the argument keys.
// Reordering the rows fails here even when the commands still work.
TEST_F(SettingsCommands, RowsRunInPlaceWithTheirArgumentKeys) {
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> expected = {
      {"get_capture_prefs", {"CapturePrefsStore"}},
      {"update_capture_prefs", {"CapturePrefsStore", "patch"}},
      {"keystroke_settings", {"KeystrokeSettingsState"}},
      {"save_keystroke_settings", {"KeystrokeSettingsState", "settings"}},
  };
  const auto rows = settings_commands();
  // Stops the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, expected[i].first);
    EXPECT_EQ(rows[i].runs, Runs::InPlace) << rows[i].name;
    std::vector<std::string_view> keys;
    for (const auto& argument : rows[i].arguments) keys.push_back(argument.key);
    EXPECT_EQ(keys, expected[i].second) << rows[i].name;
  }
}

TEST_F(SettingsCommands, CapturePrefsOnAFreshFolderAndAfterUpdates) {
  EXPECT_EQ(call("get_capture_prefs", "{}"), R"({"storage":{},"saved":false})");
  // The patch names the self-timer first, but the reply lists last-view first: the keys come back
  // sorted, whatever order they were sent in.
  EXPECT_EQ(call("update_capture_prefs", R"({"patch":{"storage":{"vantorix-self-timer":"10","vantorix-last-view":"screen"}}})"),
            R"({"storage":{"vantorix-last-view":"screen","vantorix-self-timer":"10"},"saved":true})");
  // A null inside storage removes that key, while the key the patch does not mention keeps its
  // value "10". A null area is accepted and leaves no area in the reply.
  EXPECT_EQ(call("update_capture_prefs", R"({"patch":{"storage":{"vantorix-last-view":null},"area":null}})"),
            R"({"storage":{"vantorix-self-timer":"10"},"saved":true})");
  EXPECT_EQ(call("get_capture_prefs", "{}"), R"({"storage":{"vantorix-self-timer":"10"},"saved":true})");
  // The file has a space after the colon where the reply has none, so this search matches the
  // indented form on disk.
  EXPECT_NE(read_file_text(folder_.path() / "capture-prefs.json").find("\"vantorix-self-timer\": \"10\""),
            std::string::npos);
}

TEST_F(SettingsCommands, UpdateCapturePrefsRefusals) {
  // One character more than 32 KiB. It is sent under a key with the accepted prefix, so the
  // refusal is about size and not about the name.
  const std::string big(32769, 'x');
  const struct {
    std::string arguments;
    std::string failure;
  } cases[] = {
      {R"({"patch":{"storage":{"theme":"dark"}}})", "!theme is not a capture setting"},
      {R"({"patch":{"storage":{"vantorix-big":")" + big + R"("}}})", "!vantorix-big is too large"},
      {"{}", "!invalid args `patch` for command `update_capture_prefs`: command update_capture_prefs missing required key patch"},
      {R"({"patch":"storage"})",
       "!invalid args `patch` for command `update_capture_prefs`: invalid type: string \"storage\", expected struct CapturePrefsPatch"},
      {R"({"patch":{"storage":{"vantorix-a":5}}})",
       "!invalid args `patch` for command `update_capture_prefs`: invalid type: integer `5`, expected a string"},
      {R"({"patch":{"area":{"displayId":1,"x":0,"y":0,"width":20}}})",
       "!invalid args `patch` for command `update_capture_prefs`: missing field `height`"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("update_capture_prefs", c.arguments), c.failure) << c.arguments;
  // Checked once after the whole table, so a file written by whichever row would fail it. The read
  // that follows shows that the state in memory did not change either.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "capture-prefs.json")) << "a refused patch writes nothing";
  EXPECT_EQ(call("get_capture_prefs", "{}"), R"({"storage":{},"saved":false})");
}

TEST_F(SettingsCommands, KeystrokeSettingsRoundTripWithTheFilesExactText) {
  EXPECT_EQ(call("keystroke_settings", "{}"),
            R"({"settings":{"capture":"off","style":{"theme":"dark","size":"medium","position":"bottom"}},"permission":false})");
  // The saved style gives just a position. Theme and size come back as dark and medium, so a
  // partial style is filled up rather than refused.
  EXPECT_EQ(call("save_keystroke_settings", R"({"settings":{"capture":"all","style":{"position":"bottomLeft"}}})"),
            R"({"settings":{"capture":"all","style":{"theme":"dark","size":"medium","position":"bottomLeft"}},"permission":false})");
  // The whole file is compared: two-space indentation, the fields in the order theme, size,
  // position rather than sorted, and no newline at the end.
  EXPECT_EQ(read_file_text(folder_.path() / "keystrokes.json"),
            "{\n  \"capture\": \"all\",\n  \"style\": {\n    \"theme\": \"dark\",\n    \"size\": \"medium\",\n"
            "    \"position\": \"bottomLeft\"\n  }\n}");
  // One request after a read and a save with capture "all": the two calls together ask for the
  // permission once.
  EXPECT_EQ(access_->request_count(), 1);
  // The permission changes without a reload or another save, so the next reply shows that it is
  // asked for afresh and not kept from loading.
  access_->set_access(true);
  EXPECT_EQ(call("keystroke_settings", "{}"),
            R"({"settings":{"capture":"all","style":{"theme":"dark","size":"medium","position":"bottomLeft"}},"permission":true})");
}

TEST_F(SettingsCommands, AKeystrokeSettingsArgumentThatDoesNotReadWritesNothing) {
  // Variant names are matched by case, so "All" is not taken for "all".
  EXPECT_EQ(call("save_keystroke_settings", R"({"settings":{"capture":"All"}})"),
            "!invalid args `settings` for command `save_keystroke_settings`: unknown variant `All`, expected one of "
            "`off`, `shortcuts`, `all`");
  EXPECT_EQ(call("save_keystroke_settings", R"({"settings":null})"),
            "!invalid args `settings` for command `save_keystroke_settings`: invalid type: null, expected struct "
            "KeystrokeSettings");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "keystrokes.json"));
  // An argument that does not read stops the command before the permission is requested, so a bad
  // call cannot bring up that request.
  EXPECT_EQ(access_->request_count(), 0);
}

}  // namespace
}  // namespace vantorix::app::commands
