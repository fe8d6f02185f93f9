#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantorix::test_support {

// A minisign key pair of the test's own, with the files the release tooling publishes: the
// public-key file and signature files, each as one base64 line.
class MinisignSigner {
 public:
  MinisignSigner();

  // The public-key file ("untrusted comment: …" and the key line), as one base64 line.
  std::string public_key_base64() const;
  // The trusted comment the release tooling signs for the archive of `version`.
  static std::string release_comment(const std::string& version);

  // A signature file over `message`: prehashed (BLAKE2b-512, minisign's default) or over the
  // message itself, with a trusted comment signed globally.
  std::string sign_base64(std::span<const std::byte> message, bool prehashed = true,
                          const std::string& trusted_comment = "timestamp:1765000000\tfile:vantorix.tar.gz") const;

 private:
  std::array<std::uint8_t, 8> key_id_{};
  std::array<unsigned char, 32> public_key_{};
  std::array<unsigned char, 64> secret_key_{};
};

// The base64 text of the bytes.
std::string base64(std::span<const unsigned char> bytes);

}  // namespace vantorix::test_support
