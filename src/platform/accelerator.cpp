/*
 * Reads a key combination written as text into one canonical form, and derives a text and a number
 * from that form. parse_accelerator splits at "+", turns the words before the last into bits
 * through modifier_of and the last into a fixed spelling through canonical_key. Input case is
 * ignored only there; text and identity work on the canonical spelling. The key tables serve both
 * sides, since canonical_key accepts names from them and key_ordinal numbers keys by their place
 * in them.
 */
#include "platform/accelerator.h"

#include <array>
#include <optional>
#include <vector>

namespace vantorix::platform {
namespace {

// A key's position here counts into its ordinal, so inserting or reordering names changes the
// identities of the keys behind them.
constexpr std::array<std::string_view, 25> kNamedKeys = {
    "Backquote", "Backslash", "BracketLeft", "BracketRight", "Comma",      "Equal",   "Minus",  "Period", "Quote",
    "Semicolon", "Slash",     "Backspace",   "Enter",        "Space",      "Tab",     "Delete", "End",    "Home",
    "PageDown",  "PageUp",    "ArrowDown",   "ArrowLeft",    "ArrowRight", "ArrowUp", "Escape"};

struct ModifierWord {
  std::string_view word;
  Modifier modifier;
};
// Several words share one modifier, so "Option+KeyA" and "alt+keya" parse to equal values.
constexpr std::array<ModifierWord, 12> kModifierWords = {{{"shift", Modifier::Shift},
                                                          {"alt", Modifier::Alt},
                                                          {"option", Modifier::Alt},
                                                          {"ctrl", Modifier::Control},
                                                          {"control", Modifier::Control},
                                                          {"cmd", Modifier::Super},
                                                          {"command", Modifier::Super},
                                                          {"super", Modifier::Super},
                                                          {"cmdorctrl", Modifier::Super},
                                                          {"cmdorcontrol", Modifier::Super},
                                                          {"commandorctrl", Modifier::Super},
                                                          {"commandorcontrol", Modifier::Super}}};

// The key families with a number after a fixed word, and the range of that number.
struct NumberedFamily {
  std::string_view word;
  int first;
  int last;
};
// Order and ranges also fix the ordinals: digits take 26 to 35, function keys 36 to 59, keypad
// digits 60 to 69, and the named keys start at 70.
constexpr std::array<NumberedFamily, 3> kNumberedFamilies = {{{"Digit", 0, 9}, {"F", 1, 24}, {"Numpad", 0, 9}}};

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::optional<Modifier> modifier_of(std::string_view word) {
  for (const auto& entry : kModifierWords) {
    if (equals_ignoring_case(word, entry.word)) return entry.modifier;
  }
  return std::nullopt;
}

// Refusing a leading zero leaves one spelling per number: "F5" is a key and "F05" is not. The
// limit of two digits also keeps the sum from overflowing.
std::optional<int> small_number(std::string_view digits) {
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The key's canonical name, none for a name the parser does not know.
std::optional<std::string> canonical_key(std::string_view word) {
  // The length test makes word[3] a valid index and keeps longer words that begin with "key" out.
  if (word.size() == 4 && starts_with_ignoring_case(word, "key")) {
    const char letter = lower(word[3]);
    if (letter >= 'a' && letter <= 'z') return std::string("Key") + static_cast<char>(letter - 'a' + 'A');
  }
  for (const auto& family : kNumberedFamilies) {
    if (!starts_with_ignoring_case(word, family.word)) continue;
    const auto number = small_number(word.substr(family.word.size()));
    if (number && *number >= family.first && *number <= family.last) {
      return std::string(family.word) + std::to_string(*number);
    }
  }
  for (std::string_view name : kNamedKeys) {
    if (equals_ignoring_case(word, name)) return std::string(name);
  }
  return std::nullopt;
}

// The key's place in one fixed order of every key, for identities.
std::uint32_t key_ordinal(std::string_view key) {
  // Letters take 0 to 25, so KeyC is 2.
  if (key.size() == 4 && key.starts_with("Key")) return static_cast<std::uint32_t>(key[3] - 'A');
  std::uint32_t base = 26;
  for (const auto& family : kNumberedFamilies) {
    if (key.starts_with(family.word)) {
      if (const auto number = small_number(key.substr(family.word.size()))) {
        // Digit2 gives 26 + 2 = 28, and F5 gives 36 + 4 = 40.
        return base + static_cast<std::uint32_t>(*number - family.first);
      }
    }
    base += static_cast<std::uint32_t>(family.last - family.first + 1);
  }
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (kNamedKeys[i] == key) return base + static_cast<std::uint32_t>(i);
  }
  // A key outside the tables, such as the empty one of a default Accelerator, gets 95, one past
  // the last named key.
  return base + static_cast<std::uint32_t>(kNamedKeys.size());
}

common::AppError unusable(std::string_view text, std::string_view why) {
  return common::AppError::message("\"" + std::string(text) + "\" " + std::string(why));
}

}  // namespace

// The shift leaves the low four bits to the modifiers, so the two never overlap: Ctrl+F5 is 40 *
// 16 + 4 = 644.
std::uint32_t Accelerator::identity() const { return (key_ordinal(key) << 4) | (modifiers & 0x0F); }

std::string Accelerator::text() const {
  std::string text;
  const auto add = [&](Modifier modifier, std::string_view word) {
    if (has(modifier)) text.append(word).append("+");
  };
  // The order of these calls is the order in the text. Each word is one modifier_of knows, so the
  // text of a parsed combination parses back to an equal one.
  add(Modifier::Control, "Ctrl");
  add(Modifier::Alt, "Alt");
  add(Modifier::Super, "Super");
  add(Modifier::Shift, "Shift");
  return text + key;
}

common::Result<Accelerator> parse_accelerator(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const auto plus = text.find('+', start);
    // The piece after the last "+" is added too, even when blank, so the list always has at least
    // one word and back() below is valid.
    words.push_back(trim(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }

  Accelerator accelerator;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    // "Ctrl++" splits into "Ctrl" and two empty words and fails here, so a plus sign cannot be
    // named as a key by its character.
    if (words[i].empty()) return unusable(text, "has an empty part");
    const auto modifier = modifier_of(words[i]);
    if (!modifier) {
      // The key lookup only picks the sentence: "KeyA+KeyB" names more than one key, while
      // "Foo+KeyA" has an unknown modifier.
      return canonical_key(words[i]) ? unusable(text, "names more than one key")
                                     : unusable(text, "has the unknown modifier " + std::string(words[i]));
    }
    // A modifier named twice, as in "Ctrl+Control+KeyA", sets the same bit again and is accepted.
    accelerator.modifiers |= static_cast<std::uint8_t>(*modifier);
  }
  const std::string_view last = words.back();
  if (last.empty()) return unusable(text, words.size() == 1 ? "is empty" : "has no key after its modifiers");
  // Tested before the key lookup, so "Ctrl+Shift" is reported as lacking a key and not as having
  // an unknown one.
  if (modifier_of(last)) return unusable(text, "has no key after its modifiers");
  auto key = canonical_key(last);
  if (!key) return unusable(text, "has the unknown key " + std::string(last));
  accelerator.key = std::move(*key);
  return accelerator;
}

// The span views a constant with static lifetime, so it stays valid for the whole run.
std::span<const std::string_view> named_accelerator_keys() { return kNamedKeys; }

}  // namespace vantorix::platform
