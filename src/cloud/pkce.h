#pragma once

#include "common/result.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The values of one browser sign-in's code exchange (RFC 7636, method S256), as base64url
// without padding, from OpenSSL's random source.
// Thread-safe: pure functions and the system's random source.
namespace vantorix::cloud {

// RFC 4648 section 5 without "=": 4 characters for each 3 bytes, 2 or 3 for a remainder.
std::string base64url_no_pad(std::span<const unsigned char> bytes);

// That many random bytes, encoded; fails with "Could not start signing in (no randomness)".
common::Result<std::string> random_base64url(std::size_t bytes);

// base64url of the SHA-256 digest of the verifier's ASCII bytes.
std::string code_challenge(std::string_view code_verifier);

struct Pkce {
  std::string code_verifier;   // 48 random bytes: 64 characters
  std::string code_challenge;  // 43 characters
  std::string state;           // 24 random bytes: 32 characters
};
common::Result<Pkce> make_pkce();

}  // namespace vantorix::cloud
