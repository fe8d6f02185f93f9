#include "recording/key_labels.h"

#include "platform/key_events.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <utility>

namespace vantorix::recording {

namespace {

// The names Linux keyboards print on these keys; the arrows keep their arrows. The keypad's
// Enter reads as Enter: a badge names the key, not where it sits.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 30> kKeyNames{{
    {0x24, "Enter"},     {0x30, "Tab"},    {0x31, "Space"}, {0x33, "Backspace"}, {0x35, "Esc"}, {0x4C, "Enter"},
    {0x7A, "F1"},        {0x78, "F2"},     {0x63, "F3"},    {0x76, "F4"},        {0x60, "F5"},  {0x61, "F6"},
    {0x62, "F7"},        {0x64, "F8"},     {0x65, "F9"},    {0x6D, "F10"},       {0x67, "F11"}, {0x6F, "F12"},
    {0x69, "F13"},       {0x6B, "F14"},    {0x71, "F15"},   {0x73, "Home"},      {0x77, "End"}, {0x74, "Page Up"},
    {0x79, "Page Down"}, {0x75, "Delete"}, {0x7B, "←"},     {0x7C, "→"},         {0x7D, "↓"},   {0x7E, "↑"},
}};
constexpr std::uint16_t kSpace = 0x31;

// Full Unicode upper-casing ("ß" becomes "SS"), the same in every locale.
std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toUpper(icu::Locale::getRoot());
  std::string upper;
  unicode.toUTF8String(upper);
  return upper;
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

bool is_control(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F are C2 80 to C2 9F.
  return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

std::string_view key_event_kind_name(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::Shortcut: return "shortcut";
    case KeyEventKind::Key: return "key";
    case KeyEventKind::Text: return "text";
  }
  return "key";
}

std::optional<std::string_view> key_name(std::uint16_t key_code) {
  for (const auto& [code, name] : kKeyNames) {
    if (code == key_code) return name;
  }
  return std::nullopt;
}

std::string printable_text(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = std::min(sequence_length(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::string_view character = text.substr(at, length);
    if (!is_control(character)) kept.append(character);
    at += length;
  }
  return kept;
}

std::optional<KeyLabel> format_keystroke(settings::KeyCapture mode, std::uint16_t key_code, std::uint32_t modifiers,
                                         const std::optional<std::string>& plain,
                                         const std::optional<std::string>& typed) {
  if (mode == settings::KeyCapture::Off) return std::nullopt;
  const bool has_shift = (modifiers & platform::kShiftModifier) != 0;
  const bool has_control = (modifiers & platform::kControlModifier) != 0;
  const bool has_option = (modifiers & platform::kOptionModifier) != 0;
  const bool has_command = (modifiers & platform::kCommandModifier) != 0;
  const auto name = key_name(key_code);

  if (has_control || has_option || has_command) {
    std::string label;
    if (has_control) label += "Ctrl+";
    if (has_option) label += "Alt+";
    if (has_command) label += "Super+";
    if (has_shift) label += "Shift+";
    if (name) {
      label += *name;
    } else {
      if (!plain) return std::nullopt;
      const std::string key = upper_case(printable_text(*plain));
      if (key.empty()) return std::nullopt;
      label += key;
    }
    return KeyLabel{KeyEventKind::Shortcut, std::move(label)};
  }
  if (mode != settings::KeyCapture::All) return std::nullopt;
  if (name) {
    const bool shows_shift = has_shift && key_code != kSpace;
    return KeyLabel{KeyEventKind::Key, (shows_shift ? std::string("Shift+") : std::string()) + std::string(*name)};
  }
  if (!typed) return std::nullopt;
  std::string text = printable_text(*typed);
  if (text.empty()) return std::nullopt;
  return KeyLabel{KeyEventKind::Text, std::move(text)};
}

}  // namespace vantorix::recording
