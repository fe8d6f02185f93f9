#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kLocalMcpTokensFileName = "local-mcp-tokens.json";
// How much of a token's text is kept to tell tokens apart.
inline constexpr std::size_t kTokenPrefixLength = 10;

// A token's overall access. Add new values at the end: variant order shows in reader messages.
enum class TokenAccess { Read, Edit };
// A token's access to one area.
enum class AreaPermission { None, Read, Edit };

constexpr auto json_enum(json::Tag<TokenAccess>) {
  return json::variants<TokenAccess>({{TokenAccess::Read, "read"}, {TokenAccess::Edit, "edit"}});
}
constexpr auto json_enum(json::Tag<AreaPermission>) {
  return json::variants<AreaPermission>(
      {{AreaPermission::None, "none"}, {AreaPermission::Read, "read"}, {AreaPermission::Edit, "edit"}});
}

// A token's access per area; every area absent is "none".
struct Permissions {
  AreaPermission editing = AreaPermission::None;
  AreaPermission export_ = AreaPermission::None;
  AreaPermission sharing = AreaPermission::None;
  AreaPermission library = AreaPermission::None;
  AreaPermission screenshots = AreaPermission::None;
  AreaPermission sops = AreaPermission::None;
  AreaPermission docs = AreaPermission::None;
  AreaPermission bugs = AreaPermission::None;

  // Every area at one level.
  static Permissions all(AreaPermission level) { return {level, level, level, level, level, level, level, level}; }

  friend bool operator==(const Permissions&, const Permissions&) = default;
};

constexpr auto json_record(json::Tag<Permissions>) {
  using P = Permissions;
  return json::record<P>("Permissions", json::defaulted("editing", &P::editing), json::defaulted("export", &P::export_),
                         json::defaulted("sharing", &P::sharing), json::defaulted("library", &P::library),
                         json::defaulted("screenshots", &P::screenshots), json::defaulted("sops", &P::sops),
                         json::defaulted("docs", &P::docs), json::defaulted("bugs", &P::bugs));
}

// One local MCP access token as stored. The token's text is never kept: only its SHA-256 digest
// (64 lowercase hexadecimal digits) and its first characters, so the file cannot act as an agent.
struct StoredToken {
  std::string id;
  std::string name;
  TokenAccess access = TokenAccess::Read;
  // None: the levels follow `access`.
  std::optional<Permissions> permissions;
  std::string hash;
  std::string prefix;
  std::uint64_t created_at = 0;
  std::optional<std::uint64_t> last_used_at;

  friend bool operator==(const StoredToken&, const StoredToken&) = default;
};

constexpr auto json_record(json::Tag<StoredToken>) {
  using T = StoredToken;
  return json::record<T>("StoredToken", json::required("id", &T::id), json::required("name", &T::name),
                         json::required("access", &T::access), json::optional("permissions", &T::permissions),
                         json::required("hash", &T::hash), json::required("prefix", &T::prefix),
                         json::required("createdAt", &T::created_at), json::optional("lastUsedAt", &T::last_used_at));
}

// `local-mcp-tokens.json`: the tokens in creation order.
struct TokenFile {
  std::vector<StoredToken> tokens;

  friend bool operator==(const TokenFile&, const TokenFile&) = default;
};

constexpr auto json_record(json::Tag<TokenFile>) {
  return json::record<TokenFile>("TokenFile", json::defaulted("tokens", &TokenFile::tokens));
}

// The record of a new token: digest and prefix of `token_text`, never the text itself; no
// permissions stored and never used.
StoredToken make_stored_token(std::string id, std::string name, TokenAccess access, std::optional<Permissions> permissions,
                              std::string_view token_text, std::uint64_t created_at);

// Lowercase hexadecimal SHA-256 of the token's text, as stored in `hash`.
std::string token_digest(std::string_view token_text);

// The stored permissions, or every area at the token's access level when none are stored.
Permissions effective_permissions(const StoredToken& token);

// `local-mcp-tokens.json` of the data folder; no tokens when it is missing or does not read
// (one bad token makes the whole file unusable). Never writes.
TokenFile load_token_file(const std::filesystem::path& data_folder);

// Whether `local-mcp-tokens.json` is there but does not read (cut short, edited by hand, one bad
// token): none of its tokens work, and its bytes must be set aside before anything replaces them.
bool is_token_file_unreadable(const std::filesystem::path& data_folder);

// Renames an unreadable `local-mcp-tokens.json` to "local-mcp-tokens.json.corrupt-<unix ms>"
// beside it, so that no later write replaces what the user may still want, and gives the copy's
// path (none when the file has gone meanwhile). A copy of that name already there is never
// replaced. Fails with a File error; the file is then where it was.
common::Result<std::optional<std::filesystem::path>> set_aside_token_file(const std::filesystem::path& data_folder,
                                                                         std::uint64_t now_ms);
// Replaces `local-mcp-tokens.json` with the pretty list, readable by its owner only; a File
// error leaves the old file.
common::Result<void> write_token_file(const std::filesystem::path& data_folder, const TokenFile& tokens);

}  // namespace vantorix::settings
