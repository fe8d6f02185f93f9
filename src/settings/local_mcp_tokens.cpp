/*
 * Keeps the access tokens of the local server in one JSON file, holding a digest and a short
 * prefix in place of each text. Loading treats a missing file and an unreadable one alike, as an
 * empty list, so is_token_file_unreadable tells them apart. When it says yes, set_aside_token_file
 * has to run before write_token_file, or the old bytes are replaced.
 */
#include "settings/local_mcp_tokens.h"

#include "common/random_text.h"
#include "settings/settings_file.h"

#include <fcntl.h>
#include <openssl/sha.h>
#include <stdio.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace vantorix::settings {

std::string token_digest(std::string_view token_text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token_text.data()), token_text.size(), digest.data());
  // Each byte becomes two digits, so 32 bytes give the 64 characters that are stored.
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
  // Stored permissions replace the access level entirely: a token with Edit access whose stored
  // areas are all none may do nothing.
  if (token.permissions) return *token.permissions;
  return Permissions::all(token.access == TokenAccess::Edit ? AreaPermission::Edit : AreaPermission::Read);
}

TokenFile load_token_file(const std::filesystem::path& data_folder) {
  return load_record_file<TokenFile>(data_folder / kLocalMcpTokensFileName).value_or(TokenFile{});
}

bool is_token_file_unreadable(const std::filesystem::path& data_folder) {
  const std::filesystem::path file = data_folder / kLocalMcpTokensFileName;
  std::error_code error;
  // A status that cannot be read for another reason counts as a file there: setting it aside then
  // says what is wrong.
  if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) return false;
  // The link itself was checked above, not its target, so a dangling link counts as a file that
  // does not read.
  return !load_record_file<TokenFile>(file);
}

common::Result<std::optional<std::filesystem::path>> set_aside_token_file(const std::filesystem::path& data_folder,
                                                                         std::uint64_t now_ms) {
  const std::filesystem::path file = data_folder / kLocalMcpTokensFileName;
  const std::filesystem::path copy =
      data_folder / (std::string(kLocalMcpTokensFileName) + ".corrupt-" + std::to_string(now_ms));
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename, so
  // no separate check can go stale. Such a clash ends as a File error below.
  if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) {
    return std::optional<std::filesystem::path>(copy);
  }
  if (errno == ENOENT) return std::optional<std::filesystem::path>();
  return common::AppError::file(std::error_code(errno, std::system_category()));
}

common::Result<void> write_token_file(const std::filesystem::path& data_folder, const TokenFile& tokens) {
  return save_record_file(data_folder / kLocalMcpTokensFileName, tokens, kOwnerOnly);
}

}  // namespace vantorix::settings
