/*
 * Measures and cuts UTF-8 text by character; both loops step by utf8_character_length, which is at
 * least 1 while text remains, so they end on ill-formed input too.
 */
#include "common/utf16_length.h"

namespace vantorix::common {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8_character_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  // 0xC0 and 0xC1 could only start overlong forms, so they count as single bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) return 1;
  }
  return length;
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  while (!text.empty()) {
    const std::size_t length = utf8_character_length(text);
    // Four bytes encode a character above U+FFFF, which UTF-16 writes as a surrogate pair.
    units += length == 4 ? 2 : 1;
    text.remove_prefix(length);
  }
  return units;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    end += utf8_character_length(text.substr(end));
  }
  return text.substr(0, end);
}

}  // namespace vantorix::common
