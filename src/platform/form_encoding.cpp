/*
 * Converts between raw bytes and form-encoded text, working byte by byte, so a multi-byte
 * character becomes several escapes. form_decode splits at the separators before it decodes, which
 * keeps an escaped "&" or "=" inside its name or value.
 */
#include "platform/form_encoding.h"

#include "common/json/utf8.h"

#include <cstdint>

namespace vantorix::platform {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_form_kept(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

std::string form_encode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // A plain char may be negative, and shifting it would index outside the digit table. Byte 0xE9
    // becomes "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (is_form_kept(byte)) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    }
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text, so "%4" at the end is copied as it is. "%41" gives 4 *
    // 16 + 1 = 65, "A". Output is not scanned again: "%2541" becomes "%41".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> form_decode(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto decode = [](std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced) {
      // Done before percent decoding, so that an escaped plus, "%2B", is still a plus afterwards.
      if (c == '+') c = ' ';
    }
    return common::json::utf8_lossy(percent_decode(spaced));
  };
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view piece = query.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      const std::string_view name = piece.substr(0, equals);
      // Without the check, npos + 1 would wrap to 0 and repeat the name as the value. "a=b=c"
      // gives "a" and "b=c".
      const std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
      pairs.emplace_back(decode(name), decode(value));
    }
    start = end + 1;
  }
  return pairs;
}

}  // namespace vantorix::platform
