// Release signatures as the minisign tool writes them, checked before any byte is kept.
#include "platform/linux/minisign.h"

#include "support/minisign_signer.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

// Copies the characters without a terminator, so the result stays valid after the text it came
// from is gone.
std::vector<std::byte> bytes_of(std::string_view text) {
  const auto* start = reinterpret_cast<const std::byte*>(text.data());
  return {start, start + text.size()};
}

// The signature file decoded, changed by `edit`, encoded again.
std::string edited_signature(const std::string& base64_file, const std::function<void(std::string&)>& edit) {
  // Base64 decodes to fewer bytes than it has characters, so a buffer of the encoded length is
  // large enough. The true length comes back separately and trims the unused tail before the edit.
  std::vector<unsigned char> raw(base64_file.size());
  std::size_t length = 0;
  sodium_base642bin(raw.data(), raw.size(), base64_file.data(), base64_file.size(), nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  std::string text(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
  edit(text);
  return test_support::base64(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

// The flag passed to the signer picks the form of signature; the same key and message must verify
// with either.
TEST(Minisign, AcceptsBothFormsOfTheSignatureOverTheBytesSigned) {
  test_support::MinisignSigner signer;
  auto key = read_minisign_public_key(signer.public_key_base64());
  ASSERT_TRUE(key) << key.error().display();
  const auto message = bytes_of("the release archive");
  EXPECT_TRUE(verify_minisign(*key, signer.sign_base64(message, true), message));
  EXPECT_TRUE(verify_minisign(*key, signer.sign_base64(message, false), message));
  // What the signer vouched for comes back, for the caller to judge.
  const auto comment = verify_minisign(*key, signer.sign_base64(message, true, "version:1.2.3"), message);
  ASSERT_TRUE(comment) << comment.error().display();
  EXPECT_EQ(*comment, "version:1.2.3");
  // The public key's base64 line is as long as the release settings expect.
  EXPECT_EQ(signer.public_key_base64().size(), 152u);
}

// Each row spoils one thing and leaves the rest valid, so the reason reported can only come from
// that one check.
TEST(Minisign, RefusesWhatDoesNotHoldWithItsReason) {
  test_support::MinisignSigner signer;
  test_support::MinisignSigner other;
  const auto key = *read_minisign_public_key(signer.public_key_base64());
  const auto message = bytes_of("the release archive");
  const std::string good = signer.sign_base64(message);
  auto tampered = message;
  // Index 3 is the space after "the", so the length stays the same and only the content differs.
  tampered[3] = std::byte{'X'};
  const struct {
    const char* name;
    std::string signature;
    std::vector<std::byte> message;
    std::string failure;
  } rows[] = {
      {"tampered bytes", good, tampered, "The signature does not match the update"},
      {"cut bytes", good, {message.begin(), message.end() - 1}, "The signature does not match the update"},
      {"another key", other.sign_base64(message), message, "The update was signed with another key"},
      {"not base64", "%%%", message, "The signature is not a minisign signature"},
      {"empty", "", message, "The signature is not a minisign signature"},
      {"a swapped trusted comment",
       edited_signature(good, [](std::string& text) { text.replace(text.find("timestamp:"), 10, "timestamq:"); }), message,
       "The signature's trusted comment does not match"},
      {"an unknown algorithm", edited_signature(good, [](std::string& text) {
         // The encoded signature is the second line of the file, so its first character sits just
         // after the first newline. Changing 'R' to 'Z' turns the first decoded byte from 'E'
         // (0x45) into 'e' (0x65): still valid base64, but no known algorithm. The swapped comment
         // above likewise keeps its ten characters, and it needs a default trusted comment that
         // contains "timestamp:", since replace throws when find comes back with npos.
         const auto line = text.find('\n') + 1;
         text[line] = 'Z';  // the base64 of "ED…" starts with "RUQ"
       }),
       message, "The signature uses an unknown algorithm"},
  };
  for (const auto& row : rows) {
    auto checked = verify_minisign(key, row.signature, row.message);
    ASSERT_FALSE(checked) << row.name;
    EXPECT_EQ(checked.error().display(), row.failure) << row.name;
  }
}

// Every unusable key text ends in the same message, however it is malformed.
TEST(Minisign, RefusesAKeyThatIsNotOne) {
  for (const std::string text : {"", "bm90IGEga2V5", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldRPT0K"}) {
    auto key = read_minisign_public_key(text);
    ASSERT_FALSE(key) << text;
    EXPECT_EQ(key.error().display(), "The update key is not a minisign public key");
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
