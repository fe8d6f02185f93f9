/*
 * Builds the sentences that a failed JSON read reports. The work has two steps: a found_ function
 * describes the value that was met, then invalid_type or invalid_value joins that description to
 * the expected type. An integer codec reading 300 into a u8 thus yields "invalid value: integer
 * `300`, expected u8". The functions share no state, and each returns a new string.
 */
#include "common/json/messages.h"

#include "common/json/number_format.h"

#include <cmath>

namespace vantorix::common::json::messages {

namespace {

// Copies the text without escaping, so a backquote or newline inside a key shows up raw, unlike in
// found_string.
std::string in_backquotes(std::string_view prefix, std::string_view text) {
  std::string out(prefix);
  out.push_back('`');
  out.append(text);
  out.push_back('`');
  return out;
}

void append_hex(std::string& out, unsigned value) {
  constexpr char kHex[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  // Digits come out lowest first and are then appended in reverse: 0x1f stores 'f', '1' and gives
  // "1f". Testing after the first pass makes zero print as "0".
  do {
    digits[n++] = kHex[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::string found_bool(bool value) { return in_backquotes("boolean ", value ? "true" : "false"); }

std::string found_unsigned(std::uint64_t value) {
  std::string digits;
  append_unsigned(digits, value);
  return in_backquotes("integer ", digits);
}

std::string found_signed(std::int64_t value) {
  std::string digits;
  append_signed(digits, value);
  return in_backquotes("integer ", digits);
}

std::string found_float(double value) {
  std::string digits;
  // NaN and the infinities are named here because append_float parses digits and an exponent,
  // which they lack.
  if (std::isnan(value)) {
    digits = "NaN";
  } else if (std::isinf(value)) {
    digits = value < 0 ? "-inf" : "inf";
  } else {
    append_float(digits, value);
  }
  return in_backquotes("floating point ", digits);
}

std::string found_string(std::string_view value) {
  // The text is quoted and escaped the way a debug print of a string shows it.
  std::string out = "string \"";
  for (char ch : value) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and pass the control test
    // below; as it is, UTF-8 sequences are copied intact.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\0': out.append("\\0"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out.append("\\u{");
          append_hex(out, c);
          out.push_back('}');
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string invalid_type(std::string_view found, std::string_view expected) {
  std::string out = "invalid type: ";
  out.append(found).append(", expected ").append(expected);
  return out;
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  std::string out = "invalid value: ";
  out.append(found).append(", expected ").append(expected);
  return out;
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  std::string out = "invalid length ";
  out.append(std::to_string(length)).append(", expected ").append(expected);
  return out;
}

std::string missing_field(std::string_view key) { return in_backquotes("missing field ", key); }

std::string duplicate_field(std::string_view key) { return in_backquotes("duplicate field ", key); }

std::string unknown_variant(std::string_view text, std::span<const std::string_view> variants) {
  std::string out = in_backquotes("unknown variant ", text) + ", expected ";
  // An empty list must return before variants[0] is read.
  if (variants.empty()) return out + "no variants";
  if (variants.size() == 1) return out + in_backquotes("", variants[0]);
  if (variants.size() == 2) return out + in_backquotes("", variants[0]) + " or " + in_backquotes("", variants[1]);
  out.append("one of ");
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(in_backquotes("", variants[i]));
  }
  return out;
}

}  // namespace vantorix::common::json::messages
