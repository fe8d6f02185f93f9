/*
 * Decides whether a proposed export file name may be used and returns it trimmed. The public check
 * walks the characters as UTF-8 and compares the ending through two helpers that keep no state.
 * Every refusal yields the same error, so a caller learns that a name failed but not why.
 */
#include "agents/export_file_name.h"

#include "common/alphanumeric.h"
#include "common/ascii_case.h"
#include "common/white_space.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace vantorix::agents {
namespace {

using common::AppError;

bool is_ascii_allowed(char32_t character) {
  return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z') ||
         (character >= U'0' && character <= U'9') || character == U' ' || character == U'-' || character == U'.' ||
         character == U'_';
}

// Every character allowed; bytes that are not UTF-8 are not.
bool has_allowed_characters(std::string_view name) {
  std::int32_t offset = 0;
  // The caller has already refused names over 120 bytes, so this cast cannot overflow.
  const auto length = static_cast<std::int32_t>(name.size());
  while (offset < length) {
    UChar32 character = 0;
    U8_NEXT(name.data(), offset, length, character);
    if (character < 0) return false;
    const auto code = static_cast<char32_t>(character);
    // U+0080 to U+00A9 is refused outright; above that only letters and numbers pass, so "é"
    // (U+00E9) is kept and an emoji is not.
    if (code < 0x80 ? !is_ascii_allowed(code) : (code <= 0xA9 || !common::is_letter_or_number(code))) return false;
  }
  return true;
}

bool ends_with_suffix(std::string_view name, std::span<const std::string_view> suffixes) {
  return std::ranges::any_of(suffixes, [name](std::string_view suffix) {
    // A name shorter than the suffix would make the subtraction below wrap around.
    if (name.size() < suffix.size()) return false;
    return common::equals_ignoring_ascii_case(name.substr(name.size() - suffix.size()), suffix);
  });
}

}  // namespace

common::Result<std::string> check_export_file_name(std::string_view name, std::span<const std::string_view> suffixes) {
  const std::string_view given = common::trim_white_space(name);
  // The empty test must come first, because front() needs at least one byte.
  if (given.empty() || given.size() > kMaxExportNameBytes || given.front() == '.' || !has_allowed_characters(given) ||
      !ends_with_suffix(given, suffixes)) {
    return AppError::message(std::string(kNotAnExportFileName));
  }
  return std::string(given);
}

}  // namespace vantorix::agents
