/*
 * Makes the random verifier, its SHA-256 challenge and the random state of one sign-in, all as
 * base64url text. The challenge is taken over the verifier's encoded characters, not over the raw
 * random bytes. If either random draw fails, the error is returned and no partial set of values
 * gets out.
 */
#include "cloud/pkce.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <vector>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// This size and the next are multiples of 3, so they encode without a remainder: 48 / 3 * 4 = 64
// and 24 / 3 * 4 = 32 characters.
constexpr std::size_t kVerifierBytes = 48;
constexpr std::size_t kStateBytes = 24;
// The random source is asked for at most this much at a time.
constexpr std::size_t kMaxRandomRequest = 256;

}  // namespace

std::string base64url_no_pad(std::span<const unsigned char> bytes) {
  std::string out;
  // Rounds up to whole groups, which is an upper bound: 4 bytes reserve 8 characters and fill 6.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned value = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(value >> shift) & 0x3F];
  }
  const std::size_t left = bytes.size() - i;
  // One byte gives two characters, the second padded with four zero bits: 0xFF becomes "_w".
  if (left == 1) {
    const unsigned value = bytes[i] << 16;
    out += kAlphabet[(value >> 18) & 0x3F];
    out += kAlphabet[(value >> 12) & 0x3F];
  } else if (left == 2) {
    const unsigned value = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kAlphabet[(value >> 18) & 0x3F];
    out += kAlphabet[(value >> 12) & 0x3F];
    out += kAlphabet[(value >> 6) & 0x3F];
  }
  return out;
}

common::Result<std::string> random_base64url(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  // A request for 600 bytes is drawn as 256, 256 and 88; zero bytes skip the loop and give an
  // empty string.
  for (std::size_t at = 0; at < bytes; at += kMaxRandomRequest) {
    const std::size_t piece = std::min(kMaxRandomRequest, bytes - at);
    if (RAND_bytes(buffer.data() + at, static_cast<int>(piece)) != 1) {
      return common::AppError::message("Could not start signing in (no randomness)");
    }
  }
  return base64url_no_pad(buffer);
}

std::string code_challenge(std::string_view code_verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(code_verifier.data()), code_verifier.size(), digest);
  return base64url_no_pad(digest);
}

common::Result<Pkce> make_pkce() {
  auto verifier = random_base64url(kVerifierBytes);
  if (!verifier) return verifier.error();
  auto state = random_base64url(kStateBytes);
  if (!state) return state.error();
  std::string challenge = code_challenge(*verifier);
  return Pkce{std::move(*verifier), std::move(challenge), std::move(*state)};
}

}  // namespace vantorix::cloud
