/*
 * Classifies code points through ICU's Unicode tables; the text scan decodes UTF-8 step by step
 * and stops at the first alphanumeric character.
 */
#include "common/alphanumeric.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vantorix::common {

bool is_alphanumeric(char32_t character) {
  const auto code = static_cast<UChar32>(character);
  // Alphabetic is wider than the letter categories: the vowel sign U+093E passes here but fails
  // is_letter_or_number.
  if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
  const auto type = static_cast<UCharCategory>(u_charType(code));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_letter_or_number(char32_t character) {
  return (U_GET_GC_MASK(static_cast<UChar32>(character)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool contains_alphanumeric(std::string_view text) {
  std::int32_t offset = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  while (offset < length) {
    UChar32 character = 0;
    U8_NEXT(text.data(), offset, length, character);
    // U8_NEXT gives a negative value for ill-formed bytes, so the sign is tested before the cast.
    if (character >= 0 && is_alphanumeric(static_cast<char32_t>(character))) return true;
  }
  return false;
}

}  // namespace vantorix::common
