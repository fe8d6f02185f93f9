#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Secrets and ids from the system's random source (OpenSSL's generator, seeded by the kernel).
// Without randomness nothing could be told apart from a forgery: a failure of the source is
// exhaustion, not input, and throws.
// Thread-safe.
namespace vantorix::common {

// 2 × bytes lowercase hexadecimal digits.
std::string random_hex(std::size_t bytes);

// The 16 bytes of a new random (version 4) UUID: the version and variant bits set, the other 122 random.
std::array<std::uint8_t, 16> random_uuid_bytes();

// A new random version-4 UUID in lowercase hyphenated form (8-4-4-4-12).
std::string random_uuid();

// Each byte as two lowercase hexadecimal digits.
std::string hex_encode_lower(const std::uint8_t* bytes, std::size_t size);

}  // namespace vantorix::common
