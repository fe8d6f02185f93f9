/*
 * Sorts a name by its length or its wrapping first, then hands the bare hyphenated part to one
 * shared check, so the braced and prefixed forms accept exactly what the plain form does.
 */
#include "sop/file/draft_id.h"

#include <algorithm>
#include <cstddef>

namespace vantorix::sop {
namespace {

constexpr std::string_view kUrnPrefix = "urn:uuid:";
constexpr std::size_t kHyphenatedLength = 36;

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_hyphenated(std::string_view text) {
  if (text.size() != kHyphenatedLength) return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool wants_hyphen = at == 8 || at == 13 || at == 18 || at == 23;
    if (wants_hyphen ? text[at] != '-' : !is_hex_digit(text[at])) return false;
  }
  return true;
}

}  // namespace

bool is_sop_draft_id(std::string_view text) {
  // This length settles the answer at once: no other form has it, as the hyphenated one takes 36
  // characters, the braced one 38 and the prefixed one 45.
  if (text.size() == 32) return std::ranges::all_of(text, is_hex_digit);
  if (text.size() == kHyphenatedLength + 2 && text.front() == '{' && text.back() == '}') {
    return is_hyphenated(text.substr(1, kHyphenatedLength));
  }
  if (text.starts_with(kUrnPrefix)) return is_hyphenated(text.substr(kUrnPrefix.size()));
  return is_hyphenated(text);
}

}  // namespace vantorix::sop
