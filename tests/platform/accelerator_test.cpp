/*
 * Checks the accelerator parser by comparing canonical texts, error sentences and identities. The
 * table test sends each spelling through one helper that folds success and failure into a single
 * string, so both kinds of row share one comparison. A second test builds key names and expects
 * each to survive a round trip behind Alt, and a third compares identities directly instead of
 * texts.
 */
#include "platform/accelerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::platform {
namespace {

struct ParseCase {
  std::string text;
  std::string expected;  // the canonical text, or the error sentence after "!"
};

// The leading "!" keeps a failure from passing for a canonical text, so one string comparison
// covers both outcomes.
std::string parsed(const std::string& text) {
  auto accelerator = parse_accelerator(text);
  return accelerator ? accelerator->text() : "!" + accelerator.error().display();
}

TEST(Accelerator, ParsesModifierWordsAndKeyCodes) {
  // Modifiers come out in the order Ctrl, Alt, Super, Shift whatever the input order, and aliases
  // of one modifier collapse: CommandOrCtrl, Command and Super together print as a single Super.
  // Several refused keys sit just outside an accepted range, as F0 and F25 do around F1 to F24.
  const std::vector<ParseCase> cases = {
      {"Cmd+Shift+Digit2", "Super+Shift+Digit2"},
      {"Alt+Cmd+Shift+Digit3", "Alt+Super+Shift+Digit3"},
      {" shift + CMD +digit2 ", "Super+Shift+Digit2"},
      {"CmdOrCtrl+Comma", "Super+Comma"},
      {"CommandOrControl+KeyQ", "Super+KeyQ"},
      {"cmdorcontrol+keyq", "Super+KeyQ"},
      {"CommandOrCtrl+Command+Super+KeyA", "Super+KeyA"},
      {"Option+Control+F24", "Ctrl+Alt+F24"},
      {"Ctrl+Alt+Super+Shift+Numpad9", "Ctrl+Alt+Super+Shift+Numpad9"},
      {"F5", "F5"},
      {"KeyA", "KeyA"},
      {"Shift+ArrowUp", "Shift+ArrowUp"},
      {"Ctrl+pagedown", "Ctrl+PageDown"},
      {"Super+Backquote", "Super+Backquote"},
      {"", "!\"\" is empty"},
      {"Cmd+", "!\"Cmd+\" has no key after its modifiers"},
      {"Cmd+Shift", "!\"Cmd+Shift\" has no key after its modifiers"},
      {"Cmd++KeyA", "!\"Cmd++KeyA\" has an empty part"},
      {"KeyA+KeyB", "!\"KeyA+KeyB\" names more than one key"},
      {"Hyper+KeyA", "!\"Hyper+KeyA\" has the unknown modifier Hyper"},
      {"Win+KeyA", "!\"Win+KeyA\" has the unknown modifier Win"},
      {"Cmd+A", "!\"Cmd+A\" has the unknown key A"},
      {"Cmd+F0", "!\"Cmd+F0\" has the unknown key F0"},
      {"Cmd+F25", "!\"Cmd+F25\" has the unknown key F25"},
      {"Cmd+Digit10", "!\"Cmd+Digit10\" has the unknown key Digit10"},
      {"Cmd+Digit02", "!\"Cmd+Digit02\" has the unknown key Digit02"},
      {"Cmd+KeyAB", "!\"Cmd+KeyAB\" has the unknown key KeyAB"},
      {"Cmd+Insert", "!\"Cmd+Insert\" has the unknown key Insert"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.expected) << c.text;
}

// Every key the shortcut settings screen can record parses to itself.
TEST(Accelerator, AcceptsEveryKeyTheSettingsScreenRecords) {
  std::vector<std::string> keys;
  for (char letter = 'A'; letter <= 'Z'; ++letter) keys.push_back(std::string("Key") + letter);
  for (int n = 0; n <= 9; ++n) keys.push_back("Digit" + std::to_string(n));
  for (int n = 0; n <= 9; ++n) keys.push_back("Numpad" + std::to_string(n));
  for (int n = 1; n <= 24; ++n) keys.push_back("F" + std::to_string(n));
  for (std::string_view named : named_accelerator_keys()) keys.emplace_back(named);
  // The loop above takes whatever the list holds, so without this count a key dropped from it
  // would go unnoticed.
  ASSERT_EQ(named_accelerator_keys().size(), 25U);
  for (const auto& key : keys) EXPECT_EQ(parsed("Alt+" + key), "Alt+" + key);
}

TEST(Accelerator, IdentityIgnoresOrderAndCaseAndTellsCombinationsApart) {
  // Dereferences the result unchecked, so pass only texts that parse.
  const auto identity = [](std::string_view text) { return parse_accelerator(text)->identity(); };
  EXPECT_EQ(identity("Cmd+Shift+Digit2"), identity("shift+cmd+digit2"));
  EXPECT_EQ(identity("CmdOrCtrl+KeyQ"), identity("Super+KeyQ"));
  EXPECT_NE(identity("Cmd+Shift+Digit2"), identity("Cmd+Digit2"));
  EXPECT_NE(identity("Cmd+Shift+Digit2"), identity("Ctrl+Shift+Digit2"));
  // Near misses: the same digit in two key groups, a number that begins another, and the last
  // letter against the first digit.
  EXPECT_NE(identity("Alt+Digit1"), identity("Alt+Numpad1"));
  EXPECT_NE(identity("Alt+F1"), identity("Alt+F10"));
  EXPECT_NE(identity("Alt+KeyZ"), identity("Alt+Digit0"));
}

}  // namespace
}  // namespace vantorix::platform
