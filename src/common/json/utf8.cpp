/*
 * Checks whether bytes are well-formed UTF-8 and makes a repaired copy of those that are not. The
 * repair returns valid input unchanged and otherwise walks it sequence by sequence, using a table
 * of permitted second bytes to decide how much each replacement character covers.
 */
#include "common/json/utf8.h"

#include <cstddef>
#include <cstdint>

namespace vantorix::common::json {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The range the second byte of a sequence may take after this lead byte (the later bytes are
// always 0x80 to 0xBF); the narrower ranges keep out overlong forms, surrogates and values past
// U+10FFFF.
struct Lead {
  // Zero marks a byte that cannot start a sequence.
  int length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
};

// E0 and ED are tested before the general three-byte range so that their narrower limits apply.
// Stray continuation bytes, C0, C1 and F5 upwards get length 0.
Lead lead_of(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return {3};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Indexed by sequence length, this rejects overlong forms: C0 80 decodes to 0, below the
    // two-byte minimum of 0x80.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const Lead lead = lead_of(c);
    std::size_t taken = 1;
    while (lead.length > 0 && taken < static_cast<std::size_t>(lead.length) && i + taken < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const unsigned char low = taken == 1 ? lead.second_low : 0x80;
      const unsigned char high = taken == 1 ? lead.second_high : 0xBF;
      if (next < low || next > high) break;
      ++taken;
    }
    if (lead.length > 0 && taken == static_cast<std::size_t>(lead.length)) {
      out.append(bytes.substr(i, taken));
    } else {
      out.append(kReplacement);
    }
    // The byte that broke a sequence is not included and is examined afresh. E2 82 41 gives one
    // replacement for the first two bytes, then the letter A. Since taken is at least 1, the loop
    // always advances.
    i += taken;
  }
  return out;
}

}  // namespace vantorix::common::json
