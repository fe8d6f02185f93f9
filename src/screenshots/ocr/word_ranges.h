#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vantorix::screenshots {

// A word of a line: the characters [start, end), counted in UTF-16 code units.
struct WordRange {
  std::size_t start = 0;
  std::size_t end = 0;

  friend bool operator==(const WordRange&, const WordRange&) = default;
};

// The maximal runs of characters that are not Unicode white space, in text order. Positions
// count 2 for a character above U+FFFF and 1 for any other (an ill-formed byte counts as one
// character). Any thread.
std::vector<WordRange> word_ranges(std::string_view text);

// Whether the text is empty or only Unicode white space.
bool is_blank(std::string_view text);

}  // namespace vantorix::screenshots
