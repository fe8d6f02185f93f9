#pragma once

#include "common/json/json.h"
#include "settings/local_mcp_settings.h"
#include "settings/local_mcp_tokens.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::settings {

namespace json = common::json;

// A token as the interface lists it: its effective permissions, never its digest.
struct TokenEntry {
  std::string id;
  std::string name;
  TokenAccess access = TokenAccess::Read;
  Permissions permissions;
  std::string prefix;
  std::uint64_t created_at = 0;
  std::optional<std::uint64_t> last_used_at;

  friend bool operator==(const TokenEntry&, const TokenEntry&) = default;
};

constexpr auto json_record(json::Tag<TokenEntry>) {
  using T = TokenEntry;
  return json::record<T>("TokenEntry", json::required("id", &T::id), json::required("name", &T::name),
                         json::required("access", &T::access), json::required("permissions", &T::permissions),
                         json::required("prefix", &T::prefix), json::required("createdAt", &T::created_at),
                         json::optional("lastUsedAt", &T::last_used_at));
}

// The local MCP server's status, as its settings screen shows it (written compact).
struct LocalMcpStatus {
  bool enabled = false;
  std::uint16_t port = kDefaultLocalMcpPort;
  bool running = false;
  std::string url;
  // Why the server is not running, when it should be.
  std::optional<std::string> error;
  std::vector<TokenEntry> tokens;
  // Where the bytes of a token file that could not be read are kept (its own path until the
  // first token change, then the copy set aside); left out when the file read.
  std::optional<std::string> unreadable_token_file;

  friend bool operator==(const LocalMcpStatus&, const LocalMcpStatus&) = default;
};

constexpr auto json_record(json::Tag<LocalMcpStatus>) {
  using S = LocalMcpStatus;
  return json::record<S>("LocalMcpStatus", json::required("enabled", &S::enabled), json::required("port", &S::port),
                         json::required("running", &S::running), json::required("url", &S::url),
                         json::optional("error", &S::error), json::required("tokens", &S::tokens),
                         json::defaulted("unreadableTokenFile", &S::unreadable_token_file).left_out_when_none());
}

// The reply that carries a new token's text: the only place it is ever sent.
struct NewTokenReply {
  std::string token;
  LocalMcpStatus status;

  friend bool operator==(const NewTokenReply&, const NewTokenReply&) = default;
};

constexpr auto json_record(json::Tag<NewTokenReply>) {
  return json::record<NewTokenReply>("NewTokenReply", json::required("token", &NewTokenReply::token),
                                     json::required("status", &NewTokenReply::status));
}

// "http://127.0.0.1:{port}/mcp".
std::string local_mcp_url(std::uint16_t port);

TokenEntry token_entry(const StoredToken& token);

// The status of the stored settings and tokens (in file order) and of the server right now.
LocalMcpStatus local_mcp_status(const LocalMcpSettings& settings, std::span<const StoredToken> tokens, bool running,
                                std::optional<std::string> error);

}  // namespace vantorix::settings
