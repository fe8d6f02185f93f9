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

std::string WindowTokens::issue(std::string_view label) {
  std::string token = random_hex(32);
  std::lock_guard lock(mutex_);
  auto it = std::find_if(tokens_.begin(), tokens_.end(), [&](const auto& entry) { return entry.first == label; });
  if (it != tokens_.end()) {
    it->second = token;
  } else {
    tokens_.emplace_back(std::string(label), token);
  }
  return token;
}

std::optional<std::string> WindowTokens::label_for(std::string_view token) const {
  std::lock_guard lock(mutex_);
  std::optional<std::string> found;
  // Every entry is compared, so the time taken does not tell how much of a guess was right.
  for (const auto& [label, secret] : tokens_) {
    if (secret.size() == token.size() && CRYPTO_memcmp(secret.data(), token.data(), token.size()) == 0) found = label;
  }
  return found;
}

void WindowTokens::revoke(std::string_view label) {
  std::lock_guard lock(mutex_);
  std::erase_if(tokens_, [&](const auto& entry) { return entry.first == label; });
}

}  // namespace vantorix::app::web_shell
