/*
 * Trims, collapses, counts and cuts UTF-8 text by character. It all rests on one test: a byte
 * whose top two bits are 10 continues a character, and other bytes start one. Titles and
 * descriptions are trimmed before they are cut, so leading white space does not use up the limit.
 */
#include "library/project/user_text.h"

#include "common/white_space.h"

namespace vantorix::library {
namespace {

using common::trim_white_space;
using common::white_space_prefix;

// A byte that continues a character rather than starting one.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string collapse_white_space(std::string_view text) {
  std::string collapsed;
  text = trim_white_space(text);
  while (!text.empty()) {
    // The ends are already trimmed, so a run found here lies between two pieces and leaves exactly
    // one space.
    if (white_space_prefix(text) > 0) {
      while (const std::size_t length = white_space_prefix(text)) text.remove_prefix(length);
      collapsed += ' ';
      continue;
    }
    collapsed += text.front();
    text.remove_prefix(1);
  }
  return collapsed;
}

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    // Takes the starting byte, then its continuation bytes: for "éa" (C3 A9 61) and a count of 1,
    // `at` goes to 1, then 2, and two bytes are returned.
    ++at;
    while (at < text.size() && is_continuation(text[at])) ++at;
  }
  return std::string(text.substr(0, at));
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!is_continuation(c)) ++count;
  }
  return count;
}

common::Result<std::string> normalize_title(std::string_view text) {
  std::string title = first_characters(trim_white_space(text), kMaxTitleCharacters);
  if (title.empty()) return common::AppError::message(std::string(kEnterATitle));
  return title;
}

std::optional<std::string> normalize_description(std::string_view text) {
  const std::string cut = first_characters(trim_white_space(text), kMaxDescriptionCharacters);
  // A view into `cut`, which therefore has to stay alive until the copy is returned.
  const std::string_view description = trim_white_space(cut);
  if (description.empty()) return std::nullopt;
  return std::string(description);
}

}  // namespace vantorix::library
