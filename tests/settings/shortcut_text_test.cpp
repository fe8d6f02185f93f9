// Accelerator texts as the user types them: normalisation, validation, key codes for SOP
// capture, and the checks a save runs over all ten actions.
#include "settings/shortcut_key_codes.h"
#include "settings/shortcut_text.h"
#include "settings/shortcuts_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::settings {
namespace {

TEST(ShortcutText, NormalisesWordsButKeepsTheRest) {
  const struct {
    std::string text;
    std::string normalized;
  } rows[] = {
      {" cmd + Shift+Digit2", "CmdOrCtrl+Shift+Digit2"},
      {"COMMAND+KeyA", "CmdOrCtrl+KeyA"},
      {"win+KeyA", "Super+KeyA"},
      {"Meta+alt+keyq", "Super+alt+keyq"},
      {"super+F5", "Super+F5"},
      {"\u00A0Ctrl\u3000+Tab", "Ctrl+Tab"},
      {"Cmd++KeyA", "CmdOrCtrl++KeyA"},
      {"cmdorctrl+KeyA", "cmdorctrl+KeyA"},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(normalize_shortcut(row.text), row.normalized) << row.text;
}

TEST(ShortcutText, ValidatesAgainstTheParserAndAsksForAModifier) {
  const struct {
    std::string text;
    std::string failure;  // empty: accepted
  } rows[] = {
      {"Cmd+Shift+Digit2", ""},
      {"F5", ""},
      {"F24", ""},
      {"win+KeyA", ""},
      {" cmd + shift + keya ", ""},
      {"KeyA", std::string(kShortcutNeedsModifier)},
      {"Escape", std::string(kShortcutNeedsModifier)},
      {"Cmd+Shift+Insert", "Cmd+Shift+Insert is not a shortcut Vantorix can use"},
      {"Hyper+KeyA", "Hyper+KeyA is not a shortcut Vantorix can use"},
      {"Cmd+KeyA+KeyB", "Cmd+KeyA+KeyB is not a shortcut Vantorix can use"},
      {"Cmd+", "Cmd+ is not a shortcut Vantorix can use"},
      {"Shift", "Shift is not a shortcut Vantorix can use"},
  };
  for (const auto& row : rows) {
    auto result = validate_shortcut(row.text);
    if (row.failure.empty()) {
      EXPECT_TRUE(result) << row.text;
    } else {
      ASSERT_FALSE(result) << row.text;
      EXPECT_EQ(result.error().display(), row.failure);
    }
  }
  // The same combination in another order and case has the same identity.
  EXPECT_EQ(validate_shortcut("Cmd+Shift+Digit2")->identity(), validate_shortcut("shift+COMMAND+digit2")->identity());
  EXPECT_NE(validate_shortcut("Cmd+Shift+Digit2")->identity(), validate_shortcut("Cmd+Digit2")->identity());
}

TEST(ShortcutKeyCodes, FollowTheEventTapsCodesAndFlags) {
  const struct {
    std::optional<std::string> text;
    std::optional<ShortcutKeyCode> expected;
  } rows[] = {
      {"Cmd+Shift+Digit2", ShortcutKeyCode{19, 0x100000 | 0x20000}},
      {"Alt+Cmd+Shift+Digit0", ShortcutKeyCode{29, 0x80000 | 0x100000 | 0x20000}},
      {"ctrl+option+KeyM", ShortcutKeyCode{46, 0x40000 | 0x80000}},
      {"Super+F15", ShortcutKeyCode{113, 0x100000}},
      {"CmdOrCtrl+BracketRight", ShortcutKeyCode{30, 0x100000}},
      {"Win+KeyA", ShortcutKeyCode{0, 0}},  // Win is a key word, which KeyA then replaces
      {"KeyA+Cmd+Win", std::nullopt},      // the last key word decides, and Win has no code
      {"Cmd+F16", std::nullopt},
      {"Cmd+ArrowUp", std::nullopt},
      {"Cmd+keya", std::nullopt},  // key names are case-sensitive here
      {"   ", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    ShortcutSettings settings;
    settings.capture_window = row.text;
    EXPECT_EQ(shortcut_keycode_and_flags(settings, ShortcutAction::CaptureWindow), row.expected)
        << row.text.value_or("(none)");
  }
}

TEST(ShortcutSettingsCheck, ReportsOnlyTheFirstProblemInActionOrder) {
  const auto failure = [](auto change) {
    ShortcutSettings settings;
    change(settings);
    auto checked = check_shortcut_settings(settings);
    return checked ? std::string() : checked.error().display();
  };
  EXPECT_EQ(failure([](ShortcutSettings&) {}), "");
  EXPECT_EQ(failure([](ShortcutSettings& s) {
              s.capture_area = "Cmd+Shift+KeyK";
              s.capture_screen = " shift + cmd +keyk";
            }),
            "Capture area and Capture screen use the same shortcut");
  EXPECT_EQ(failure([](ShortcutSettings& s) {
              s.enabled = false;
              s.record = "KeyR";
              s.capture_sop = "Cmd+Nope";
            }),
            std::string(kShortcutNeedsModifier));
  // Blank texts count as no shortcut: neither validated nor compared.
  EXPECT_EQ(failure([](ShortcutSettings& s) {
              s.capture_area = "  ";
              s.capture_screen = "\t";
            }),
            "");
  // toggle-recorder comes first in the order of actions, capture-window later.
  EXPECT_EQ(failure([](ShortcutSettings& s) { s.capture_window = "Cmd+Shift+Digit2"; }),
            "Open Vantorix and Capture window use the same shortcut");
}

}  // namespace
}  // namespace vantorix::settings
