#include "library/project/user_text.h"

namespace vantorix::library {
namespace {

// The characters with the Unicode White_Space property, as UTF-8.
constexpr std::string_view kWhiteSpace[] = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// A byte that continues a character rather than starting one.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t white_space_prefix(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

std::size_t white_space_suffix(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.ends_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (const std::size_t length = white_space_prefix(text)) text.remove_prefix(length);
  while (const std::size_t length = white_space_suffix(text)) text.remove_suffix(length);
  return text;
}

std::string collapse_white_space(std::string_view text) {
  std::string collapsed;
  text = trim_white_space(text);
  while (!text.empty()) {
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
    ++at;
    while (at < text.size() && is_continuation(text[at])) ++at;
  }
  return std::string(text.substr(0, at));
}

common::Result<std::string> normalize_title(std::string_view text) {
  std::string title = first_characters(trim_white_space(text), kMaxTitleCharacters);
  if (title.empty()) return common::AppError::message(std::string(kEnterATitle));
  return title;
}

std::optional<std::string> normalize_description(std::string_view text) {
  std::string description = first_characters(trim_white_space(text), kMaxDescriptionCharacters);
  if (description.empty()) return std::nullopt;
  return description;
}

}  // namespace vantorix::library
