#include "app/web_shell/window_tokens.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vantorix::app::web_shell {

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  // Without randomness no window could be told apart from a forger: that is exhaustion, not input.
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) throw std::runtime_error("no random bytes");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char b : raw) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

WindowSecrets WindowTokens::issue(std::string_view label) {
  WindowSecrets secrets{random_hex(32), random_hex(32)};
  std::lock_guard lock(mutex_);
  auto it = std::find_if(tokens_.begin(), tokens_.end(), [&](const Entry& entry) { return entry.label == label; });
  if (it != tokens_.end()) {
    it->secrets = secrets;
  } else {
    tokens_.push_back({std::string(label), secrets});
  }
  return secrets;
}

std::optional<std::string> WindowTokens::label_for(std::string_view token) const {
  return find(token, &WindowSecrets::command);
}

std::optional<std::string> WindowTokens::label_for_file_reads(std::string_view token) const {
  return find(token, &WindowSecrets::file_reads);
}

std::optional<std::string> WindowTokens::find(std::string_view token, std::string WindowSecrets::*secret) const {
  std::lock_guard lock(mutex_);
  std::optional<std::string> found;
  // Every entry is compared, so the time taken does not tell how much of a guess was right.
  for (const auto& entry : tokens_) {
    const std::string& expected = entry.secrets.*secret;
    if (expected.size() == token.size() && CRYPTO_memcmp(expected.data(), token.data(), token.size()) == 0) {
      found = entry.label;
    }
  }
  return found;
}

void WindowTokens::revoke(std::string_view label) {
  std::lock_guard lock(mutex_);
  std::erase_if(tokens_, [&](const Entry& entry) { return entry.label == label; });
}

}  // namespace vantorix::app::web_shell
