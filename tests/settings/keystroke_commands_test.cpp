/*
 * Exercises the commands that read and save the keystroke overlay settings, using a fake for the
 * system's input monitoring access. A save writes the file first, then updates the store, asks for
 * access if keys are to be logged without it, and replies with the settings and the current
 * permission. Reads come from the store and not from the file. The tests break this chain at
 * different points to show what is left behind in the file, the store and the request count.
 */
#include "settings/keystroke_commands.h"

#include "platform/fake/fake_input_monitoring.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vantorix::settings {
namespace {

using platform::fake::FakeInputMonitoring;
using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// Differs from the defaults in every field, so a value that was not saved or not read back shows
// up.
constexpr KeystrokeSettings kShortcutsLight{KeyCapture::Shortcuts, {KeyTheme::Light, KeySize::Small, KeyPosition::Top}};

class KeystrokeCommands : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder_.path() / kKeystrokeSettingsFileName; }

  // Folds the reply or the error into one string to compare; tests interested only in side effects
  // ignore it.
  std::string save(const KeystrokeSettings& settings) {
    auto reply = save_keystroke_settings(store_, settings);
    return reply ? json::to_compact(*reply) : reply.error().display();
  }

  TemporaryFolder folder_;
  // Declared before store_, whose initialiser uses it. The store shares this object, so a test can
  // change the access after the store was built.
  std::shared_ptr<FakeInputMonitoring> access_ = std::make_shared<FakeInputMonitoring>();
  common::Guarded<KeystrokeSettingsStore> store_{load_keystroke_settings(folder_.path(), access_)};
};

TEST_F(KeystrokeCommands, ReadsTheStoredChoiceAndTheAccessNow) {
  EXPECT_EQ(json::to_compact(keystroke_settings(store_)),
            R"({"settings":{"capture":"off","style":{"theme":"dark","size":"medium","position":"bottom"}},"permission":false})");
  // No reload is needed: the permission is asked for on each read and not kept from start-up.
  access_->set_access(true);
  EXPECT_TRUE(keystroke_settings(store_).permission);

  // Only the size is given for the style, so theme and position come from the defaults. A second
  // store is loaded because the first one does not look at the file again.
  write_file_text(file(), R"({"capture":"all","style":{"size":"large"}})");
  common::Guarded<KeystrokeSettingsStore> restarted{load_keystroke_settings(folder_.path(), access_)};
  EXPECT_EQ(json::to_compact(keystroke_settings(restarted)),
            R"({"settings":{"capture":"all","style":{"theme":"dark","size":"large","position":"bottom"}},"permission":true})");
}

TEST_F(KeystrokeCommands, SaveWritesTheFileThenRepliesWithTheStoredSettings) {
  EXPECT_EQ(save(kShortcutsLight),
            R"({"settings":{"capture":"shortcuts","style":{"theme":"light","size":"small","position":"top"}},"permission":false})");
  EXPECT_EQ(read_file_text(file()),
            "{\n  \"capture\": \"shortcuts\",\n  \"style\": {\n    \"theme\": \"light\",\n    \"size\": \"small\",\n"
            "    \"position\": \"top\"\n  }\n}");
  EXPECT_EQ(current_keystroke_settings(store_), kShortcutsLight);

  // With the file gone, a correct read can only have come from the store.
  std::filesystem::remove(file());
  EXPECT_EQ(current_keystroke_settings(store_), kShortcutsLight) << "reads keep using the store";
  ASSERT_TRUE(save_keystroke_settings(store_, KeystrokeSettings{}));
  EXPECT_TRUE(std::filesystem::exists(file())) << "the next save recreates the file";
}

TEST_F(KeystrokeCommands, LoggingKeysWithoutAccessAsksOncePerSave) {
  save(kShortcutsLight);
  EXPECT_EQ(access_->request_count(), 1);
  save(KeystrokeSettings{KeyCapture::All, {}});
  EXPECT_EQ(access_->request_count(), 2);
  // Two requests so far, one for each save that logs keys; turning capture off adds none.
  save(KeystrokeSettings{});
  EXPECT_EQ(access_->request_count(), 2) << "capture off never asks";

  // From here a request grants access. The third request therefore happens before the reply is
  // built, which already shows the permission, and the save after it has nothing left to ask for.
  access_->grant_on_request(true);
  EXPECT_TRUE(save_keystroke_settings(store_, kShortcutsLight)->permission) << "the reply asks afresh";
  EXPECT_EQ(access_->request_count(), 3);
  save(kShortcutsLight);
  EXPECT_EQ(access_->request_count(), 3) << "no request once access is there";
}

TEST_F(KeystrokeCommands, AFailedWriteLeavesTheStoreAsItWas) {
  const auto blocked = folder_.path() / "blocked";
  write_file_text(blocked, "a file where the folder should be");
  // Loading from a folder that cannot exist still gives a usable store with defaults; only the
  // save reports the problem.
  common::Guarded<KeystrokeSettingsStore> store{load_keystroke_settings(blocked / "data", access_)};
  auto reply = save_keystroke_settings(store, kShortcutsLight);
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().display().starts_with("File error: ")) << reply.error().display();
  EXPECT_EQ(current_keystroke_settings(store), KeystrokeSettings{});
  // The failed write ends the save before access is asked for, so the user sees no prompt for
  // settings that were not kept.
  EXPECT_EQ(access_->request_count(), 0);
}

TEST_F(KeystrokeCommands, APoisonedStoreReadsAsDefaultsAndFailsASaveAfterTheWrite) {
  save(kShortcutsLight);
  try {
    // The exception leaves the block while the guard is alive, and its destruction during
    // unwinding poisons the store.
    auto held = store_.lock();
    throw std::runtime_error("left the critical section");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(current_keystroke_settings(store_), KeystrokeSettings{});
  EXPECT_EQ(keystroke_settings(store_).settings, KeystrokeSettings{});

  const KeystrokeSettings all{KeyCapture::All, {}};
  // The file is written before the store is locked for the update, so the save fails but its
  // settings are on disk and a later start would load them.
  EXPECT_EQ(save(all), "Settings are unavailable");
  EXPECT_EQ(load_keystroke_settings_file(file()), all) << "the file already holds the new settings";
}

}  // namespace
}  // namespace vantorix::settings
