/*
 * Splits UTF-8 text into words in one forward pass, eating the view from the front while a
 * separate counter tracks the UTF-16 position.
 */
#include "screenshots/ocr/word_ranges.h"

#include "common/utf16_length.h"
#include "common/white_space.h"

#include <optional>
#include <utility>

namespace vantorix::screenshots {

std::vector<WordRange> word_ranges(std::string_view text) {
  std::vector<WordRange> words;
  std::optional<std::size_t> word_start;
  std::size_t position = 0;
  while (!text.empty()) {
    if (const std::size_t space = common::white_space_prefix(text)) {
      // Emptying word_start keeps further spaces of the run from adding empty words: "a", two
      // spaces and "b" give [0, 1) and [3, 4).
      if (word_start) words.push_back(WordRange{*std::exchange(word_start, std::nullopt), position});
      // Every white-space character lies below U+10000.
      position += 1;
      text.remove_prefix(space);
      continue;
    }
    if (!word_start) word_start = position;
    const std::size_t length = common::utf8_character_length(text);
    position += length == 4 ? 2 : 1;
    text.remove_prefix(length);
  }
  // Text that ends inside a word has no space to close it.
  if (word_start) words.push_back(WordRange{*word_start, position});
  return words;
}

bool is_blank(std::string_view text) { return common::trim_white_space(text).empty(); }

}  // namespace vantorix::screenshots
