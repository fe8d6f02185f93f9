#pragma once

#include "common/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::platform {

// The modifier keys of a key combination, as bits. Command (⌘) is the Super key on Linux.
enum class Modifier : std::uint8_t {
  Shift = 1,
  Alt = 2,
  Control = 4,
  Super = 8,
};

// A parsed key combination: modifiers and one key, named by its KeyboardEvent code ("KeyA",
// "Digit2", "F5", "ArrowUp") in its canonical spelling.
struct Accelerator {
  std::uint8_t modifiers = 0;  // Modifier bits
  std::string key;

  bool has(Modifier modifier) const { return (modifiers & static_cast<std::uint8_t>(modifier)) != 0; }
  // Equal for every text that names the same modifiers and key, whatever the order and case of
  // its words.
  std::uint32_t identity() const;
  // The canonical text: "Ctrl+Alt+Super+Shift+KeyA" with only the modifiers held.
  std::string text() const;

  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// Parses modifier words followed by exactly one key, joined by "+", each word trimmed of white
// space. Modifier words, in any case: "Shift"; "Alt", "Option"; "Ctrl", "Control"; "Cmd",
// "Command", "Super", "CmdOrCtrl", "CmdOrControl", "CommandOrCtrl", "CommandOrControl" (⌘).
// Keys, in any case: "KeyA"–"KeyZ", "Digit0"–"Digit9", "F1"–"F24", "Numpad0"–"Numpad9" and the
// named keys of `named_accelerator_keys`. Fails with a sentence naming what does not parse.
common::Result<Accelerator> parse_accelerator(std::string_view text);

// Every key name the parser accepts besides the letter, digit, function and keypad families.
std::span<const std::string_view> named_accelerator_keys();

}  // namespace vantorix::platform
