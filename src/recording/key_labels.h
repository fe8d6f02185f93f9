#pragma once

#include "settings/keystroke_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a key press becomes the label of a key badge: Ctrl+C, Shift+Enter, or the text it typed.
namespace vantorix::recording {

// Add new kinds at the end: stored logs keep their names.
enum class KeyEventKind { Shortcut, Key, Text };

std::string_view key_event_kind_name(KeyEventKind kind);

struct KeyLabel {
  KeyEventKind kind = KeyEventKind::Key;
  std::string label;

  friend bool operator==(const KeyLabel&, const KeyLabel&) = default;
};

// The name of a key that types no text of its own (Return "Enter", F5 "F5", Up arrow "↑"), by its
// virtual key code; none for every other key.
std::optional<std::string_view> key_name(std::uint16_t key_code);

// The text without its control characters (U+0000–U+001F and U+007F–U+009F).
std::string printable_text(std::string_view text);

// The label of one press in the given mode, or none when that mode logs nothing of it. With
// Ctrl, Alt or Super held: a shortcut, the held modifiers' names in the order Ctrl, Alt, Super,
// Shift, each followed by "+", then the key's name or its plain text upper-cased. Otherwise only
// in mode All: the named key ("Shift+" before it when shift is held, except for Space), else the
// typed text as a Text label.
std::optional<KeyLabel> format_keystroke(settings::KeyCapture mode, std::uint16_t key_code, std::uint32_t modifiers,
                                         const std::optional<std::string>& plain,
                                         const std::optional<std::string>& typed);

}  // namespace vantorix::recording
