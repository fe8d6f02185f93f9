/*
 * Turns a typed title into a PNG file name by steps whose order matters: characters are replaced
 * first, then the ends are trimmed, then an empty name and leading dots are dealt with, and the
 * suffix goes on last. The title " .a.png" is cut to ".a", becomes "-a" and ends as "-a.png".
 */
#include "screenshots/screenshot_names.h"

#include "common/alphanumeric.h"
#include "common/white_space.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vantorix::screenshots {

namespace {

constexpr std::size_t kTitleCharacters = 120;
constexpr std::string_view kPngSuffix = ".png";

bool is_kept(UChar32 character) {
  if (character == ' ' || character == '-' || character == '_' || character == '.' || character == '(' ||
      character == ')') {
    return true;
  }
  return character >= 0 && common::is_alphanumeric(static_cast<char32_t>(character));
}

}  // namespace

std::string trim_png_suffix(std::string_view name) {
  while (name.ends_with(kPngSuffix)) name.remove_suffix(kPngSuffix.size());
  return std::string(name);
}

std::string keep_name_characters(std::string_view title) {
  std::string walked;
  const auto length = static_cast<std::int32_t>(title.size());
  std::int32_t at = 0;
  for (std::size_t count = 0; at < length && count < kTitleCharacters; ++count) {
    const std::int32_t start = at;
    UChar32 character = 0;
    // Moves `at` past one character or one ill-formed sequence, the latter giving a negative
    // value; either way the loop counts one.
    U8_NEXT(title.data(), at, length, character);
    if (character >= 0 && is_kept(character)) {
      walked.append(title.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    } else {
      walked.push_back('-');
    }
  }
  return walked;
}

std::string sanitize_file_name(std::string_view title) {
  // The outer trim takes the space that a removed suffix uncovers: "Shot .png" becomes "Shot " and
  // then "Shot".
  std::string base(common::trim_white_space(trim_png_suffix(common::trim_white_space(keep_name_characters(title)))));
  if (base.empty()) base = std::string(kScreenshotNameFallback);
  // A leading dot would hide the file from the file manager and from the folder's own list.
  for (char& character : base) {
    if (character != '.') break;
    character = '-';
  }
  return base + std::string(kPngSuffix);
}

}  // namespace vantorix::screenshots
