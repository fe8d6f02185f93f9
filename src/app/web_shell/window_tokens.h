#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::app::web_shell {

// The query parameters of a window's address that carry its secrets; the interface reads them
// there, and sends the file-read token back in the addresses of local files.
inline constexpr std::string_view kCommandTokenParameter = "token";
inline constexpr std::string_view kFileTokenParameter = "fileToken";

// The secrets a window receives when it is created: each works for one use only.
struct WindowSecrets {
  // Proves the window in command calls and on its event connection.
  std::string command;
  // Grants nothing but reads of the local-file protocol, so that an address of a local file,
  // which a page may hand to anything, never carries the right to call commands.
  std::string file_reads;
};

// The secrets that prove which window a request comes from. The core gives each window its own
// when it creates it (in the window's address); a destroyed window's secrets stop working.
// Thread-safe.
class WindowTokens {
 public:
  // Fresh secrets of 32 random bytes in hex each for the window, replacing any earlier ones.
  WindowSecrets issue(std::string_view label);
  // The label of the window whose command token this is, compared in constant time.
  std::optional<std::string> label_for(std::string_view token) const;
  // The label of the window whose file-read token this is, compared in constant time.
  std::optional<std::string> label_for_file_reads(std::string_view token) const;
  void revoke(std::string_view label);

 private:
  struct Entry {
    std::string label;
    WindowSecrets secrets;
  };
  std::optional<std::string> find(std::string_view token, std::string WindowSecrets::*secret) const;

  mutable std::mutex mutex_;
  std::vector<Entry> tokens_;
};

}  // namespace vantorix::app::web_shell
