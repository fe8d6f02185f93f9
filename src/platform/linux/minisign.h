#pragma once

#include "common/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::platform::linux {

// A minisign public key: its key id and Ed25519 key.
struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// The public-key file ("untrusted comment: …" and the key line) given as one base64 line.
// Fails with a sentence when it is not one.
common::Result<MinisignPublicKey> read_minisign_public_key(std::string_view base64_file);

// Checks a signature file (given, like the key, as one base64 line) over `message`: the key id
// must be the key's, the Ed25519 signature must hold over the message (or, for the prehashed
// form, over its BLAKE2b-512 hash), and the global signature over the signature and the trusted
// comment. Gives that trusted comment once all holds, so the caller can judge what the signer
// vouched for; fails with a sentence naming what does not hold.
// Thread-safe: a pure function of its inputs.
common::Result<std::string> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                     std::span<const std::byte> message);

}  // namespace vantorix::platform::linux
