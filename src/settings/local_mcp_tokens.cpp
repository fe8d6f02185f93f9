#include "settings/local_mcp_tokens.h"

#include "common/random_text.h"
#include "settings/settings_file.h"

#include <openssl/sha.h>

#include <array>

namespace vantorix::settings {

std::string token_digest(std::string_view token_text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token_text.data()), token_text.size(), digest.data());
  return common::hex_encode_lower(digest.data(), digest.size());
}

StoredToken make_stored_token(std::string id, std::string name, TokenAccess access, std::optional<Permissions> permissions,
                              std::string_view token_text, std::uint64_t created_at) {
  return StoredToken{std::move(id),
                     std::move(name),
                     access,
                     permissions,
                     token_digest(token_text),
                     std::string(token_text.substr(0, kTokenPrefixLength)),
                     created_at,
                     std::nullopt};
}

Permissions effective_permissions(const StoredToken& token) {
  if (token.permissions) return *token.permissions;
  return Permissions::all(token.access == TokenAccess::Edit ? AreaPermission::Edit : AreaPermission::Read);
}

TokenFile load_token_file(const std::filesystem::path& data_folder) {
  return load_record_file<TokenFile>(data_folder / kLocalMcpTokensFileName).value_or(TokenFile{});
}

common::Result<void> write_token_file(const std::filesystem::path& data_folder, const TokenFile& tokens) {
  return save_record_file(data_folder / kLocalMcpTokensFileName, tokens, kOwnerOnly);
}

}  // namespace vantorix::settings
