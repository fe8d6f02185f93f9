#pragma once

#include "common/result.h"
#include "platform/accelerator.h"

#include <string>
#include <string_view>

// How an accelerator text that the user typed becomes a combination the desktop can grab.
// Thread-safe: pure functions.
namespace vantorix::settings {

inline constexpr std::string_view kShortcutNeedsModifier =
    "A shortcut needs Ctrl, Alt, Super or Shift (or a function key)";

// Each "+"-separated word trimmed of Unicode white space; "cmd" and "command" (in any case)
// become "CmdOrCtrl", "win", "meta" and "super" become "Super"; every other word keeps its case.
std::string normalize_shortcut(std::string_view text);

// The combination of the normalised text. Fails with "{text} is not a shortcut Vantorix can use"
// (the text as given) when it does not parse, and with kShortcutNeedsModifier when it has no
// modifier and its key is not a function key.
common::Result<platform::Accelerator> validate_shortcut(std::string_view text);

}  // namespace vantorix::settings
