/*
 * Keeps one entry for each window label, holding its two secrets, and finds the label again from
 * either of them. Both lookups share find and differ only in the member they compare. The list is
 * touched only under the mutex, so a lookup sees a window's old pair or its new one, never a
 * mixture.
 */
#include "app/web_shell/window_tokens.h"

#include "common/random_text.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <vector>

namespace vantorix::app::web_shell {

WindowSecrets WindowTokens::issue(std::string_view label) {
  // Drawn before the lock, so lookups on other threads do not wait for it.
  WindowSecrets secrets{common::random_hex(32), common::random_hex(32)};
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
    // The sizes must match first, because CRYPTO_memcmp reads token.size() bytes from both sides.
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
