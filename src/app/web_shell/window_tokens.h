#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::app::web_shell {

// The secret that proves which window a call comes from. The core gives each window its own
// when it creates it (in the window's address); a destroyed window's token stops working.
// Thread-safe.
class WindowTokens {
 public:
  // A fresh token of 32 random bytes in hex for the window, replacing any earlier one.
  std::string issue(std::string_view label);
  // The label of the window that holds this token, compared in constant time.
  std::optional<std::string> label_for(std::string_view token) const;
  void revoke(std::string_view label);

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> tokens_;  // label, token
};

// 2 × bytes hex digits from the system's random source (OpenSSL); for tokens and secrets.
std::string random_hex(std::size_t bytes);

}  // namespace vantorix::app::web_shell
