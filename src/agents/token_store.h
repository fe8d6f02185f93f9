#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "settings/local_mcp_tokens.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::agents {

inline constexpr std::size_t kMaxTokens = 20;
inline constexpr std::size_t kMaxTokenNameCharacters = 80;
// A token's text is 4 to 200 bytes before any digest is made of it.
inline constexpr std::size_t kMinTokenTextBytes = 4;
inline constexpr std::size_t kMaxTokenTextBytes = 200;
// `lastUsedAt` reaches the file at most this often per token; memory always has the latest use.
inline constexpr std::uint64_t kLastUsedWriteIntervalMs = 60'000;

inline constexpr std::string_view kTokensUnavailable = "Tokens are unavailable";
inline constexpr std::string_view kNameTheToken = "Name the token, for example \"Claude Code\"";
inline constexpr std::string_view kTokenGone = "That token no longer exists";

// The access tokens of local agents and `local-mcp-tokens.json`, which holds their digests and
// prefixes, never their texts. Every change, and every check of an agent's token, happens under
// one lock, the file write included, so the file always matches one state of the list. A
// failed write leaves the last complete file (and the change in memory). A file that did not read
// at start-up is renamed aside before the first write, never written over.
// Thread-safe: the endpoint's request threads and the token commands share it.
class TokenStore {
 public:
  using Clock = std::function<std::uint64_t()>;
  // Whether the token file read at start-up.
  enum class StartingFile { Read, Unreadable };

  // `data_folder` holds the token file; `tokens` are those it held at start-up.
  TokenStore(std::filesystem::path data_folder, std::vector<settings::StoredToken> tokens, Clock clock,
             StartingFile starting_file = StartingFile::Read);

  // The effective permissions of the token whose digest matches `token_text`, recording the use;
  // none for a text of the wrong form, one that matches nothing, or a poisoned lock. Every
  // stored digest is compared in full, so the time taken tells nothing about which one matched
  // or where a digest differs.
  std::optional<settings::Permissions> check(std::string_view token_text);

  // The new token's text. Refusals in order: the lock, a name empty after trimming, the limit,
  // the file (the token then works until the application quits).
  common::Result<std::string> create(std::string_view name, std::optional<settings::TokenAccess> access,
                                     std::optional<settings::Permissions> permissions);
  // A new text for the token; the old text stops matching at once.
  common::Result<std::string> rotate(std::string_view id);
  common::Result<void> set_permissions(std::string_view id, const settings::Permissions& permissions);
  // Succeeds without writing when no token has the id.
  common::Result<void> revoke(std::string_view id);

  // Every token, newest `createdAt` first (equal times in stored order); none when poisoned.
  std::vector<settings::StoredToken> newest_first();

  // Where the bytes of a token file that did not read at start-up are: the file itself until the
  // first write, then its copy set aside. None when it read (or was missing), or when poisoned.
  std::optional<std::filesystem::path> unreadable_file();

 private:
  struct Tokens {
    std::vector<settings::StoredToken> list;
    // When each token's last use was written to the file, by token id.
    std::map<std::string, std::uint64_t, std::less<>> last_use_written;
    // The unreadable file's bytes, while they still sit under the file's own name.
    bool is_file_unreadable = false;
    std::optional<std::filesystem::path> set_aside;
  };

  // Sets an unreadable file aside first; when that fails nothing is written.
  common::Result<void> write_file(Tokens& tokens) const;

  const std::filesystem::path data_folder_;
  const Clock clock_;
  common::Guarded<Tokens> tokens_;
};

}  // namespace vantorix::agents
