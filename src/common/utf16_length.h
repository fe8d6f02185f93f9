#pragma once

#include <cstddef>
#include <string_view>

// Positions in UTF-8 texts counted as UTF-16 code units, the unit of positions that web views and
// recognisers speak. Thread-safe: pure functions.
namespace vantorix::common {

// The length in bytes of the character the text starts with: 1 to 4 for a well-formed sequence,
// 1 for a byte that starts none (so every byte is passed exactly once); 0 for an empty text.
std::size_t utf8_character_length(std::string_view text);

// How many UTF-16 code units the text's characters take: 2 for a character above U+FFFF, 1 for
// any other character and for each ill-formed byte.
std::size_t utf16_length(std::string_view text);

// The text's first `count` characters (code points), never cutting one in half.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace vantorix::common
