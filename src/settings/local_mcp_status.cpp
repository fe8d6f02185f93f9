/*
 * Assembles the status shown for the local server from its settings, its stored tokens and its
 * live state, turning each token into an entry without the digest.
 */
#include "settings/local_mcp_status.h"

namespace vantorix::settings {

std::string local_mcp_url(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/mcp"; }

TokenEntry token_entry(const StoredToken& token) {
  return TokenEntry{token.id,     token.name,       token.access, effective_permissions(token),
                    token.prefix, token.created_at, token.last_used_at};
}

LocalMcpStatus local_mcp_status(const LocalMcpSettings& settings, std::span<const StoredToken> tokens, bool running,
                                std::optional<std::string> error) {
  // The URL follows the stored port even when nothing is running. The unreadable token file stays
  // none here, since no parameter tells of it.
  LocalMcpStatus status{settings.enabled, settings.port, running, local_mcp_url(settings.port), std::move(error), {}, std::nullopt};
  status.tokens.reserve(tokens.size());
  for (const auto& token : tokens) status.tokens.push_back(token_entry(token));
  return status;
}

}  // namespace vantorix::settings
