/*
 * Turns typed accelerator text into a combination in two steps: the words are first rewritten to
 * one spelling, then handed to the platform parser. Validation always normalises first, so aliases
 * such as "command" and "cmd" give the parser the same text. The modifier rule is applied last,
 * because it needs the parsed result.
 */
#include "settings/shortcut_text.h"

#include "common/white_space.h"
#include "settings/ascii.h"

namespace vantorix::settings {
namespace {

constexpr std::string_view kNotUsable = " is not a shortcut Vantorix can use";

}  // namespace

std::string normalize_shortcut(std::string_view text) {
  std::string normalized;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    const std::string_view piece =
        common::trim_white_space(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    const std::string lower = ascii_lowercase(piece);
    if (lower == "cmd" || lower == "command") {
      normalized += "CmdOrCtrl";
    } else if (lower == "win" || lower == "meta" || lower == "super") {
      normalized += "Super";
    } else {
      normalized += piece;
    }
    // Tested after the piece is appended, so the last word is kept too. Empty pieces also survive
    // for the parser to judge: " cmd + a" becomes "CmdOrCtrl+a", and "cmd+" becomes "CmdOrCtrl+".
    if (plus == std::string_view::npos) break;
    normalized += '+';
    start = plus + 1;
  }
  return normalized;
}

common::Result<platform::Accelerator> validate_shortcut(std::string_view text) {
  auto parsed = platform::parse_accelerator(normalize_shortcut(text));
  if (!parsed) return common::AppError::message(std::string(text) + std::string(kNotUsable));
  if (parsed->modifiers == 0 && !parsed->key.starts_with('F')) {
    return common::AppError::message(std::string(kShortcutNeedsModifier));
  }
  return parsed;
}

}  // namespace vantorix::settings
