/*
 * Draws random bytes from OpenSSL and renders them as hexadecimal text or as UUIDs, with one
 * helper that throws when the source fails, so no caller goes on with unfilled bytes.
 */
#include "common/random_text.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vantorix::common {
namespace {

void fill_random(std::uint8_t* bytes, std::size_t size) {
  // RAND_bytes reports success only by returning 1.
  if (RAND_bytes(bytes, static_cast<int>(size)) != 1) throw std::runtime_error("no random bytes");
}

}  // namespace

std::string hex_encode_lower(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first, so 0xAF becomes "af".
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xF]);
  }
  return out;
}

std::string random_hex(std::size_t bytes) {
  std::vector<std::uint8_t> raw(bytes);
  fill_random(raw.data(), raw.size());
  return hex_encode_lower(raw.data(), raw.size());
}

std::array<std::uint8_t, 16> random_uuid_bytes() {
  std::array<std::uint8_t, 16> bytes{};
  fill_random(bytes.data(), bytes.size());
  // Keeps the low nibble and fixes the high one: 0xFF becomes 0x4F.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits, so 0xFF becomes 0xBF.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant bits 1 0
  return bytes;
}

std::string random_uuid() {
  const auto bytes = random_uuid_bytes();
  const std::string hex = hex_encode_lower(bytes.data(), bytes.size());
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
         hex.substr(20);
}

}  // namespace vantorix::common
