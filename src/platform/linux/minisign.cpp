/*
 * Reads minisign public keys and checks minisign signatures with libsodium. Both kinds of file
 * arrive wrapped in one more layer of base64, so the text is decoded once as a whole, split into
 * lines, and its key or signature lines are decoded again. A key has to be read first, since
 * verification takes its id and key bytes. Verification then checks the message and after it the
 * trusted comment, and returns that comment only when both hold.
 */
#include "platform/linux/minisign.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

constexpr std::string_view kUntrustedComment = "untrusted comment:";
// The space at the end belongs to the prefix: the signed text starts after it, so leaving it out
// here would put an extra space into the checked bytes.
constexpr std::string_view kTrustedComment = "trusted comment: ";
constexpr std::size_t kSignatureBytes = crypto_sign_BYTES;
constexpr std::size_t kKeyIdBytes = 8;

constexpr std::string_view kNotAPublicKey = "The update key is not a minisign public key";
constexpr std::string_view kNotASignature = "The signature is not a minisign signature";

// It returns 0 the first time, 1 when already initialised and -1 on failure, hence the test for
// not negative.
bool sodium_ready() {
  // sodium_init is safe to call from several threads and more than once.
  return sodium_init() >= 0;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  // Four characters carry three bytes, and the extra three leave room for an uneven tail: 56
  // characters get 45 bytes of room and decode to at most 42.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // No characters are ignored, not even line ends. Given an end pointer, libsodium succeeds even
  // when it stops at a foreign character, so only the comparison with the end of the text rejects
  // trailing content.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The lines of a file, without their line ends ("\n" or "\r\n"); a last empty line is dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the given text, which must outlive them. Empty lines in the middle are
  // kept, so they count towards the number of lines the callers demand.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::string> decode_file(std::string_view base64_file) {
  auto bytes = decode_base64(base64_file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

common::AppError failure(std::string_view sentence) { return common::AppError::message(std::string(sentence)); }

}  // namespace

common::Result<MinisignPublicKey> read_minisign_public_key(std::string_view base64_file) {
  if (!sodium_ready()) return failure("The signature library could not start");
  const auto file = decode_file(base64_file);
  if (!file) return failure(kNotAPublicKey);
  const auto lines = lines_of(*file);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedComment)) return failure(kNotAPublicKey);
  const auto key_line = decode_base64(lines[1]);
  // The key line holds 2 algorithm bytes, 8 id bytes and 32 key bytes, 42 in all. The size is
  // tested before the bytes are indexed.
  if (!key_line || key_line->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || (*key_line)[0] != 'E' ||
      (*key_line)[1] != 'd') {
    return failure(kNotAPublicKey);
  }
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), key_line->data() + 2, kKeyIdBytes);
  std::memcpy(key.key.data(), key_line->data() + 2 + kKeyIdBytes, key.key.size());
  return key;
}

common::Result<std::string> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                     std::span<const std::byte> message) {
  if (!sodium_ready()) return failure("The signature library could not start");
  const auto file = decode_file(base64_signature_file);
  if (!file) return failure(kNotASignature);
  const auto lines = lines_of(*file);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedComment) || !lines[2].starts_with(kTrustedComment)) {
    return failure(kNotASignature);
  }
  const auto signature = decode_base64(lines[1]);
  const auto global_signature = decode_base64(lines[3]);
  // The first signature is 2 + 8 + 64 = 74 bytes; the global one is a bare 64, without algorithm
  // or id.
  if (!signature || signature->size() != 2 + kKeyIdBytes + kSignatureBytes || !global_signature ||
      global_signature->size() != kSignatureBytes) {
    return failure(kNotASignature);
  }
  const bool is_prehashed = (*signature)[0] == 'E' && (*signature)[1] == 'D';
  const bool is_legacy = (*signature)[0] == 'E' && (*signature)[1] == 'd';
  if (!is_prehashed && !is_legacy) return failure("The signature uses an unknown algorithm");
  // The id only tells which key was named, which allows a clearer message; the proof is the
  // signature check below.
  if (std::memcmp(signature->data() + 2, key.key_id.data(), kKeyIdBytes) != 0) {
    return failure("The update was signed with another key");
  }
  const unsigned char* signature_bytes = signature->data() + 2 + kKeyIdBytes;
  const auto* message_bytes = reinterpret_cast<const unsigned char*>(message.data());
  int checked = -1;
  if (is_prehashed) {
    // A prehashed signature covers the 64-byte BLAKE2b hash of the message instead of the message
    // itself, so the hash length must stay at the maximum.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), message_bytes, message.size(), nullptr, 0);
    checked = crypto_sign_verify_detached(signature_bytes, hash.data(), hash.size(), key.key.data());
  } else {
    checked = crypto_sign_verify_detached(signature_bytes, message_bytes, message.size(), key.key.data());
  }
  if (checked != 0) return failure("The signature does not match the update");

  // The trusted comment is signed together with the signature, so it cannot be swapped.
  const std::string_view trusted = lines[2].substr(kTrustedComment.size());
  // Only the 64 signature bytes go in, without algorithm and id, followed by the comment without
  // its prefix: a comment of 10 bytes makes 74 bytes to check.
  std::vector<unsigned char> signed_comment(signature_bytes, signature_bytes + kSignatureBytes);
  signed_comment.insert(signed_comment.end(), trusted.begin(), trusted.end());
  if (crypto_sign_verify_detached(global_signature->data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0) {
    return failure("The signature's trusted comment does not match");
  }
  // Copied, because the view points into the decoded file, which ends with this call.
  return std::string(trusted);
}

}  // namespace vantorix::platform::linux
