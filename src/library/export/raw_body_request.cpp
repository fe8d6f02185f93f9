/*
 * Reads a header's number with from_chars, which takes no "+" itself; comparing its end with the
 * text's end refuses "12x", while "+42" gives 42.
 */
#include "library/export/raw_body_request.h"

#include <charconv>
#include <system_error>

namespace vantorix::library {

std::optional<std::uint64_t> parse_unsigned_header(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vantorix::library
