#include "recording/key_labels.h"

#include "platform/key_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::recording {
namespace {

using settings::KeyCapture;
constexpr std::uint32_t kShift = platform::kShiftModifier;
constexpr std::uint32_t kControl = platform::kControlModifier;
constexpr std::uint32_t kOption = platform::kOptionModifier;
constexpr std::uint32_t kCommand = platform::kCommandModifier;

TEST(KeyLabels, NamedKeys) {
  const std::pair<std::uint16_t, const char*> rows[] = {
      {0x24, "Enter"},     {0x30, "Tab"},    {0x31, "Space"}, {0x33, "Backspace"}, {0x35, "Esc"}, {0x4C, "Enter"},
      {0x7A, "F1"},        {0x78, "F2"},     {0x63, "F3"},    {0x76, "F4"},        {0x60, "F5"},  {0x61, "F6"},
      {0x62, "F7"},        {0x64, "F8"},     {0x65, "F9"},    {0x6D, "F10"},       {0x67, "F11"}, {0x6F, "F12"},
      {0x69, "F13"},       {0x6B, "F14"},    {0x71, "F15"},   {0x73, "Home"},      {0x77, "End"}, {0x74, "Page Up"},
      {0x79, "Page Down"}, {0x75, "Delete"}, {0x7B, "←"},     {0x7C, "→"},         {0x7D, "↓"},   {0x7E, "↑"},
  };
  for (const auto& [code, name] : rows) EXPECT_EQ(key_name(code), name) << code;
  // Keys that type text, the modifiers themselves, keypad keys and F16 have no name.
  for (const std::uint16_t code : {0x00, 0x08, 0x37, 0x38, 0x3B, 0x52, 0x6A, 0x72}) {
    EXPECT_EQ(key_name(code), std::nullopt) << code;
  }
}

TEST(KeyLabels, LabelsInEachMode) {
  struct Row {
    KeyCapture mode;
    std::uint16_t code;
    std::uint32_t modifiers;
    std::optional<std::string> plain;
    std::optional<std::string> typed;
    std::optional<KeyLabel> label;
  };
  const auto shortcut = [](const char* text) { return KeyLabel{KeyEventKind::Shortcut, text}; };
  const auto key = [](const char* text) { return KeyLabel{KeyEventKind::Key, text}; };
  const auto text = [](const char* typed) { return KeyLabel{KeyEventKind::Text, typed}; };
  const Row rows[] = {
      {KeyCapture::Shortcuts, 0x08, kCommand, "c", "c", shortcut("Super+C")},
      {KeyCapture::Shortcuts, 0x15, kCommand | kShift, "4", "$", shortcut("Super+Shift+4")},
      {KeyCapture::Shortcuts, 0x33, kControl | kOption, std::nullopt, std::nullopt, shortcut("Ctrl+Alt+Backspace")},
      {KeyCapture::All, 0x00, kControl | kOption | kShift | kCommand, "a", "A", shortcut("Ctrl+Alt+Super+Shift+A")},
      {KeyCapture::Shortcuts, 0x31, kCommand, " ", " ", shortcut("Super+Space")},
      {KeyCapture::Shortcuts, 0x00, kShift, "a", "A", std::nullopt},
      {KeyCapture::Shortcuts, 0x00, 0, "a", "a", std::nullopt},
      {KeyCapture::Shortcuts, 0x24, 0, "\r", "\r", std::nullopt},
      // A shortcut on a key that types nothing printable logs nothing.
      {KeyCapture::All, 0x0A, kControl, "\x7f", std::nullopt, std::nullopt},
      {KeyCapture::All, 0x0A, kControl, std::nullopt, std::nullopt, std::nullopt},
      // Full upper-casing: one letter may become two.
      {KeyCapture::All, 0x01, kCommand, "ß", "ß", shortcut("Super+SS")},
      {KeyCapture::All, 0x00, 0, "a", "a", text("a")},
      {KeyCapture::All, 0x00, kShift, "a", "A", text("A")},
      {KeyCapture::All, 0x24, 0, "\r", "\r", key("Enter")},
      {KeyCapture::All, 0x24, kShift, "\r", "\r", key("Shift+Enter")},
      {KeyCapture::All, 0x31, kShift, " ", " ", key("Space")},
      {KeyCapture::All, 0x7E, kShift, std::nullopt, std::nullopt, key("Shift+↑")},
      {KeyCapture::All, 0x0A, 0, "\t", "\x1b", std::nullopt},
      {KeyCapture::All, 0x0A, 0, "é", "e\x01\xc2\x85", text("e")},
      {KeyCapture::Off, 0x08, kCommand, "c", "c", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(format_keystroke(row.mode, row.code, row.modifiers, row.plain, row.typed), row.label)
        << row.code << " " << row.modifiers;
  }
}

TEST(KeyLabels, PrintableTextDropsControlCharactersOnly) {
  EXPECT_EQ(printable_text("a\tb\x7f"
                           "c\xc2\x80\xc2\x9f"
                           "d\xc2\xa0"
                           "é"),
            "abcd\xc2\xa0"
            "é");
  EXPECT_EQ(printable_text(""), "");
}

}  // namespace
}  // namespace vantorix::recording
