/*
 * Finds white space by comparing the text's ends with a table of UTF-8 sequences; trim_white_space
 * strips one character at a time until a length of 0 ends each loop.
 */
#include "common/white_space.h"

namespace vantorix::common {
namespace {

// The characters with the Unicode White_Space property, as UTF-8.
constexpr std::string_view kWhiteSpace[] = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// Table order does not matter: no entry ends with another, so at most one matches. U+00A0 gives 2,
// U+3000 gives 3.
std::size_t white_space_suffix(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.ends_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

std::size_t white_space_prefix(std::string_view text) {
  for (const std::string_view space : kWhiteSpace) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

std::string_view trim_white_space(std::string_view text) {
  while (const std::size_t length = white_space_prefix(text)) text.remove_prefix(length);
  while (const std::size_t length = white_space_suffix(text)) text.remove_suffix(length);
  return text;
}

}  // namespace vantorix::common
