/*
 * Makes an Ed25519 key pair and writes its public key and signatures in minisign's file format, so
 * that tests can sign data of their own. The constructor draws the keys and the key id once and
 * later calls only read them, so the public-key file and the signatures of one signer carry the
 * same id. Both kinds of file are built as text and then encoded whole, which puts base64 lines
 * inside base64.
 */
#include "support/minisign_signer.h"

#include <sodium.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vantorix::test_support {

std::string base64(std::span<const unsigned char> bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the terminating zero: three bytes give a length of 5 and a text of 4
  // characters.
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

namespace {

std::string base64_of_text(const std::string& text) {
  return base64(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace

MinisignSigner::MinisignSigner() {
  // A repeated start returns 1, not an error, so a process can make several signers.
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
  randombytes_buf(key_id_.data(), key_id_.size());
}

std::string MinisignSigner::public_key_base64() const {
  std::vector<unsigned char> line = {'E', 'd'};
  line.insert(line.end(), key_id_.begin(), key_id_.end());
  line.insert(line.end(), public_key_.begin(), public_key_.end());
  // The comment names the key id as minisign does: sixteen hexadecimal digits, last byte first.
  char id[17] = {};
  // Each call writes two digits and a zero that the next call overwrites; the last zero lands in
  // id[16].
  for (std::size_t i = 0; i < key_id_.size(); ++i) std::snprintf(id + 2 * i, 3, "%02X", key_id_[key_id_.size() - 1 - i]);
  return base64_of_text("untrusted comment: minisign public key " + std::string(id) + "\n" + base64(line) + "\n");
}

std::string MinisignSigner::release_comment(const std::string& version) {
  return "timestamp:1765000000\tfile:vantorix-" + version + ".tar.gz";
}

std::string MinisignSigner::sign_base64(std::span<const std::byte> message, bool prehashed,
                                        const std::string& trusted_comment) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  if (prehashed) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes, message.size(), nullptr, 0);
    crypto_sign_detached(signature.data(), nullptr, hash.data(), hash.size(), secret_key_.data());
  } else {
    crypto_sign_detached(signature.data(), nullptr, bytes, message.size(), secret_key_.data());
  }
  // The two letters tell a verifier what was signed: "Ed" the message itself, "ED" its hash.
  std::vector<unsigned char> line = {'E', static_cast<unsigned char>(prehashed ? 'D' : 'd')};
  line.insert(line.end(), key_id_.begin(), key_id_.end());
  line.insert(line.end(), signature.begin(), signature.end());

  // The global signature covers the 64 raw signature bytes followed by the comment, without the
  // two letters and the key id. It ties the comment to this one signature.
  std::vector<unsigned char> comment_signed(signature.begin(), signature.end());
  comment_signed.insert(comment_signed.end(), trusted_comment.begin(), trusted_comment.end());
  std::array<unsigned char, crypto_sign_BYTES> global{};
  crypto_sign_detached(global.data(), nullptr, comment_signed.data(), comment_signed.size(), secret_key_.data());
  return base64_of_text("untrusted comment: signature from minisign secret key\n" + base64(line) +
                        "\ntrusted comment: " + trusted_comment + "\n" + base64(global) + "\n");
}

}  // namespace vantorix::test_support
