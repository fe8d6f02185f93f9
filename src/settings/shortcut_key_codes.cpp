/*
 * Turns the accelerator text of a shortcut action, such as "cmd+shift+KeyA", into a virtual key
 * code and a mask of modifier flags. The text is split at each plus sign; a token is first tried
 * as a modifier word, then as a key name. Modifiers add up in the mask, while the key is a single
 * value that must be known at the end, otherwise there is no result.
 */
#include "settings/shortcut_key_codes.h"

#include "common/white_space.h"
#include "settings/ascii.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace vantorix::settings {
namespace {

// Each modifier has a bit of its own, so they combine by OR: command with shift is 0x100000 |
// 0x20000 = 0x120000.
constexpr std::uint64_t kCommandFlag = 0x100000;
constexpr std::uint64_t kAlternateFlag = 0x80000;
constexpr std::uint64_t kControlFlag = 0x40000;
constexpr std::uint64_t kShiftFlag = 0x20000;

struct FlagWord {
  std::string_view word;
  std::uint64_t flag;
};
// Words are lowercase because flag_of lowers the token before comparing. The "cmdorctrl" spellings
// mean command here, never control.
constexpr std::array<FlagWord, 11> kFlagWords = {{{"cmd", kCommandFlag},
                                                  {"command", kCommandFlag},
                                                  {"meta", kCommandFlag},
                                                  {"super", kCommandFlag},
                                                  {"cmdorctrl", kCommandFlag},
                                                  {"commandorcontrol", kCommandFlag},
                                                  {"alt", kAlternateFlag},
                                                  {"option", kAlternateFlag},
                                                  {"ctrl", kControlFlag},
                                                  {"control", kControlFlag},
                                                  {"shift", kShiftFlag}}};

// Virtual key codes by letter A–Z, digit 0–9 and function key F1–F15.
constexpr std::array<std::uint16_t, 26> kLetterCodes = {0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46,
                                                        45, 31, 35, 12, 15, 1,  17, 32, 9,  13, 7,  16, 6};
// Indexed by the digit itself, so the entry for 0 comes first, unlike the order on a keyboard row.
constexpr std::array<std::uint16_t, 10> kDigitCodes = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
constexpr std::array<std::uint16_t, 15> kFunctionCodes = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113};

struct NamedKeyCode {
  std::string_view name;
  std::uint16_t code;
};
constexpr std::array<NamedKeyCode, 16> kNamedKeyCodes = {{{"Tab", 48},
                                                          {"Space", 49},
                                                          {"Enter", 36},
                                                          {"Minus", 27},
                                                          {"Equal", 24},
                                                          {"Quote", 39},
                                                          {"Comma", 43},
                                                          {"Slash", 44},
                                                          {"Escape", 53},
                                                          {"Period", 47},
                                                          {"Backspace", 51},
                                                          {"Semicolon", 41},
                                                          {"Backslash", 42},
                                                          {"Backquote", 50},
                                                          {"BracketLeft", 33},
                                                          {"BracketRight", 30}}};

// Parses a number of one or two characters; the length limit also rules out overflow. The end
// check refuses trailing text, so "1a" gives none instead of 1.
std::optional<int> decimal(std::string_view digits) {
  int value = 0;
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Key names match exactly, including case: "KeyA" is known, "keya" is not. A token that fails one
// form falls through to the next, so "F16" ends up in the named keys and gives none.
std::optional<std::uint16_t> key_code(std::string_view token) {
  if (token.size() == 4 && token.starts_with("Key") && token[3] >= 'A' && token[3] <= 'Z') {
    return kLetterCodes[static_cast<std::size_t>(token[3] - 'A')];
  }
  if (token.starts_with("Digit")) {
    if (auto digit = decimal(token.substr(5)); digit && *digit <= 9) return kDigitCodes[static_cast<std::size_t>(*digit)];
  }
  if (token.starts_with("F")) {
    if (auto number = decimal(token.substr(1)); number && *number >= 1 && *number <= 15) {
      // The table starts at F1, hence the shift by one: "F5" reads index 4, which is 96.
      return kFunctionCodes[static_cast<std::size_t>(*number - 1)];
    }
  }
  for (const auto& named : kNamedKeyCodes) {
    if (named.name == token) return named.code;
  }
  return std::nullopt;
}

// None means only that the token is no modifier; the caller then tries it as a key.
std::optional<std::uint64_t> flag_of(std::string_view token) {
  const std::string lower = ascii_lowercase(token);
  for (const auto& entry : kFlagWords) {
    if (entry.word == lower) return entry.flag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ShortcutKeyCode> shortcut_keycode_and_flags(const ShortcutSettings& settings, ShortcutAction action) {
  const auto text = accelerator_for_action(settings, action);
  if (!text) return std::nullopt;
  std::uint64_t flags = 0;
  // Optional because 0 is a real code, the one for "KeyA", and cannot stand for a missing key.
  std::optional<std::uint16_t> key;
  std::string_view rest = *text;
  while (true) {
    const std::size_t plus = rest.find('+');
    // Without a further plus sign the position is npos and substr takes the whole remainder, so
    // the last token needs no special case. Trimming allows "cmd + KeyA".
    const std::string_view token = common::trim_white_space(rest.substr(0, plus));
    if (const auto flag = flag_of(token)) {
      flags |= *flag;
    } else {
      // Assigned even when the token is unknown, so the last token that is no modifier decides:
      // "KeyA+KeyB" gives the code of B, and "KeyA+foo" gives none.
      key = key_code(token);
    }
    // Checked after the token is handled, so the text behind the last plus sign still counts. In
    // "cmd+" that is an empty token, which clears the key and leads to none.
    if (plus == std::string_view::npos) break;
    rest.remove_prefix(plus + 1);
  }
  // Modifiers alone, such as "cmd+shift", make no shortcut.
  if (!key) return std::nullopt;
  return ShortcutKeyCode{*key, flags};
}

}  // namespace vantorix::settings
