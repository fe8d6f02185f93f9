#pragma once

#include "settings/shortcut_settings.h"

#include <cstdint>
#include <optional>

namespace vantorix::settings {

// A shortcut as a keyboard event tap sees it: the virtual key code of the reference desktop's
// keyboard and its event flag masks (Command 0x100000, Alternate 0x80000, Control 0x40000, Shift
// 0x20000). SOP capture compares clicks' keys with these to leave its own shortcuts out of a guide.
struct ShortcutKeyCode {
  std::uint16_t key_code = 0;
  std::uint64_t flags = 0;

  friend bool operator==(const ShortcutKeyCode&, const ShortcutKeyCode&) = default;
};

// The action's accelerator read word by word (not by the accelerator parser): modifier words in
// any case, key names case-sensitive, the last key word deciding. None when the action has no
// text or its key has no code (F16 and above, arrows, Home, End, the keypad …).
// Thread-safe: a pure function.
std::optional<ShortcutKeyCode> shortcut_keycode_and_flags(const ShortcutSettings& settings, ShortcutAction action);

}  // namespace vantorix::settings
