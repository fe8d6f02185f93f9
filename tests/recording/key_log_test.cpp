#include "recording/key_log.h"

#include "platform/fake/fake_key_events.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::FocusedField;
using platform::KeyPress;
using settings::KeyCapture;

const auto kStart = MonotonicClock::now();

KeyPress at(std::chrono::milliseconds t, std::uint16_t code = 0x24) { return {.at = kStart + t, .key_code = code}; }

KeyPress typed(std::chrono::milliseconds t, const char* text) {
  return {.at = kStart + t, .key_code = 0x00, .typed = text, .plain = text};
}

TEST(KeyLog, SecureInputOpensARangeThatTheNextOrdinaryPressCloses) {
  KeyLog log(KeyCapture::All, kStart);
  const auto focus = [] { return FocusedField::Text; };
  KeyPress secret = typed(100ms, "p");
  secret.is_secure_input = true;
  log.record(at(50ms), focus);
  log.record(secret, focus);
  secret.at = kStart + 150ms;
  log.record(secret, focus);
  log.record(typed(400ms, "x"), focus);
  secret.at = kStart + 600ms;
  log.record(secret, focus);  // still open at the stop
  auto contents = log.take(kStart + 900ms);
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->events, (std::vector<KeyEvent>{{50, KeyEventKind::Key, "Enter"}, {400, KeyEventKind::Text, "x"}}));
  EXPECT_EQ(contents->secure_ranges, (std::vector<SecureRange>{{100, 400}, {600, 900}}));
}

TEST(KeyLog, RepeatsPausesPasswordFieldsAndTheCapLogNothing) {
  KeyLog log(KeyCapture::All, kStart);
  FocusedField focused = FocusedField::Text;
  const auto focus = [&] { return focused; };
  KeyPress repeat = at(10ms);
  repeat.is_repeat = true;
  log.record(repeat, focus);
  log.set_paused(KeyLogPause::Paused, kStart + 15ms);
  log.record(at(20ms), focus);
  log.set_paused(KeyLogPause::Running, kStart + 25ms);
  for (const FocusedField field : {FocusedField::Password, FocusedField::Unknown}) {
    focused = field;
    log.record(typed(30ms, "s"), focus);  // typed text only where no password can be
    log.record(at(31ms), focus);          // named keys always
  }
  focused = FocusedField::Text;
  for (std::size_t i = 0; i < kMaxKeyEvents; ++i) log.record(at(40ms), focus);
  auto contents = log.take(kStart + 1s);
  ASSERT_TRUE(contents.has_value());
  ASSERT_EQ(contents->events.size(), kMaxKeyEvents);
  EXPECT_EQ(contents->events[0], (KeyEvent{31, KeyEventKind::Key, "Enter"}));
  EXPECT_EQ(contents->events[2].t_ms, 40u);
}

TEST(KeyLog, APressIsJudgedByWhenItHappenedNotWhenItIsHeard) {
  KeyLog log(KeyCapture::All, kStart);
  const auto focus = [] { return FocusedField::Text; };
  log.set_paused(KeyLogPause::Paused, kStart + 100ms);
  log.record(at(90ms, 0x7A), focus);  // F1 before the pause, heard during it: logged
  log.set_paused(KeyLogPause::Running, kStart + 200ms);
  log.record(at(150ms, 0x30), focus);  // Tab during the pause, heard after it: left out
  log.record(at(200ms), focus);        // Enter as the pause ends: logged
  auto contents = log.take(kStart + 1s);
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->events, (std::vector<KeyEvent>{{90, KeyEventKind::Key, "F1"}, {200, KeyEventKind::Key, "Enter"}}));
}

TEST(KeyLog, AnOffsetMovesEverythingOntoTheFilesTimeline) {
  KeyLogContents contents{.events = {{100, KeyEventKind::Key, "↩"}, {250, KeyEventKind::Text, "a"}},
                          .secure_ranges = {{50, 150}, {180, 300}, {20, 90}},
                          .open_secure_ms = std::nullopt};
  shift_key_log(contents, 150);
  EXPECT_EQ(contents.events, (std::vector<KeyEvent>{{100, KeyEventKind::Text, "a"}}));
  EXPECT_EQ(contents.secure_ranges, (std::vector<SecureRange>{{30, 150}}));
  KeyLogContents late{.events = {{10, KeyEventKind::Key, "↩"}}, .secure_ranges = {}, .open_secure_ms = std::nullopt};
  shift_key_log(late, 5000);
  EXPECT_TRUE(late.events.empty());
}

TEST(KeyLog, TheFileIsCompactAndForTheOwnerOnly) {
  test_support::TemporaryFolder folder;
  auto keys = std::make_shared<platform::fake::FakeKeyEvents>();
  const settings::KeystrokeSettings settings{
      .capture = KeyCapture::Shortcuts,
      .style = {.theme = settings::KeyTheme::Light, .size = settings::KeySize::Large,
                .position = settings::KeyPosition::BottomLeft}};
  auto handle = start_key_log(keys, settings, MonotonicClock::now() - 1s);
  ASSERT_TRUE(handle.has_value());
  ASSERT_TRUE(keys->press({.at = MonotonicClock::now(), .key_code = 0x08, .modifiers = platform::kCommandModifier,
                           .typed = "c", .plain = "c"}));
  const fs::path file = folder.path() / "keys.json";
  ASSERT_TRUE(write_keys_json(std::move(*handle), file, 1000));
  const std::string text = test_support::read_file_text(file);
  EXPECT_TRUE(text.starts_with(R"({"version":1,"capture":"shortcuts","style":{"theme":"light","size":"large",)"
                               R"("position":"bottomLeft"},"events":[{"tMs":)"))
      << text;
  EXPECT_TRUE(text.ends_with(R"(,"kind":"shortcut","label":"Super+C"}],"secureInput":[]})")) << text;
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(KeyLog, NoLogWhenKeysCannotBeHeardOrAreOff) {
  auto keys = std::make_shared<platform::fake::FakeKeyEvents>();
  EXPECT_FALSE(start_key_log(keys, std::nullopt, MonotonicClock::now()));
  EXPECT_FALSE(start_key_log(keys, settings::KeystrokeSettings{}, MonotonicClock::now()));
  keys->set_can_listen(false);
  EXPECT_FALSE(start_key_log(keys, settings::KeystrokeSettings{.capture = KeyCapture::All, .style = {}},
                             MonotonicClock::now()));
}

}  // namespace
}  // namespace vantorix::recording
