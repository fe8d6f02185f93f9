#pragma once

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantorix::platform::linux {

// The desktop portal's restore token of the screen-capture permission: what lets a later session
// capture the same screen without asking the person again. It is kept in one file of the data
// folder, readable by its owner only (mode 0600) and replaced whole, so that a crash leaves the
// old token or the new. A token the portal no longer honours is simply replaced by the next one
// it hands out; one that is not a token (empty, too long, binary) reads as none.
// Thread-safe: each call reads or replaces the whole file.
class PortalRestoreToken {
 public:
  explicit PortalRestoreToken(std::filesystem::path file) : file_(std::move(file)) {}

  // None when no usable token is stored.
  std::optional<std::string> load() const;
  // Replaces the stored token; the data folder is created when missing. Fails with the file error.
  common::Result<void> store(const std::string& token) const;
  // Forgets the stored token (one the portal refused). Fails with the file error.
  common::Result<void> forget() const;

 private:
  std::filesystem::path file_;
};

// Whether the portal could hand out `token`: a short line of printable ASCII.
bool is_restore_token(const std::string& token);

}  // namespace vantorix::platform::linux
