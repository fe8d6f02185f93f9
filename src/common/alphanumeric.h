#pragma once

#include <string_view>

// Letters and digits of every script, as Unicode classes them, whatever the locale says.
// Thread-safe: pure functions.
namespace vantorix::common {

// Whether the code point is Alphabetic or a number (decimal digit, letter number, other number).
bool is_alphanumeric(char32_t character);

// Whether the code point is in a letter (L) or number (N) category of Unicode.
bool is_letter_or_number(char32_t character);

// Whether any character of the UTF-8 text is alphanumeric; ill-formed bytes count as neither.
bool contains_alphanumeric(std::string_view text);

}  // namespace vantorix::common
