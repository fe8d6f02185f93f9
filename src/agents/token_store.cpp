/*
 * Keeps the token list in memory behind one lock and mirrors it to the token file. Each public
 * method takes the lock and gives up when it is poisoned; one that changes the list writes the
 * whole list out before it returns, still under the lock. Checking a token also records its use,
 * but that reaches the file only at intervals. A token's full text is handed out just once, as the
 * result of creating or rotating it.
 */
#include "agents/token_store.h"

#include "agents/token_access.h"
#include "common/random_text.h"
#include "common/utf16_length.h"
#include "common/white_space.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vantorix::agents {
namespace {

using settings::Permissions;
using settings::StoredToken;
using settings::TokenAccess;

// Bounds the length before a digest is made, so an overlong text costs no hashing.
bool is_token_text_form(std::string_view text) {
  return text.size() >= kMinTokenTextBytes && text.size() <= kMaxTokenTextBytes && text.starts_with(kTokenTextPrefix);
}

// The position after the matching token (0: none), found without a data-dependent branch.
std::size_t matching_position(const std::vector<StoredToken>& tokens, const std::string& digest) {
  std::size_t found = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& hash = tokens[i].hash;
    // The sizes are compared first so that CRYPTO_memcmp never reads past the end of a shorter
    // stored hash.
    const bool is_match = hash.size() == digest.size() && CRYPTO_memcmp(hash.data(), digest.data(), digest.size()) == 0;
    // A match gives 0 - 1, which is all bits set; no match gives 0. With the match at index 2,
    // found becomes 3 in that round and the later rounds keep it. Positions start at 1 so that 0
    // can mean none.
    const std::size_t mask = std::size_t{0} - static_cast<std::size_t>(is_match);
    found = (found & ~mask) | ((i + 1) & mask);
  }
  return found;
}

// The pointer leads into the vector, so it may be used only while the lock is held and before the
// list grows or shrinks.
StoredToken* find_token(std::vector<StoredToken>& tokens, std::string_view id) {
  auto it = std::ranges::find(tokens, id, &StoredToken::id);
  return it == tokens.end() ? nullptr : &*it;
}

// Digest and prefix must come from the same text and change together. The last use belonged to the
// old text, so it is cleared; id, name and permissions stay.
void give_new_text(StoredToken& token, std::string_view text, std::uint64_t now) {
  token.hash = settings::token_digest(text);
  token.prefix = std::string(text.substr(0, settings::kTokenPrefixLength));
  token.created_at = now;
  token.last_used_at.reset();
}

common::AppError unavailable() { return common::AppError::message(std::string(kTokensUnavailable)); }

}  // namespace

TokenStore::TokenStore(std::filesystem::path data_folder, std::vector<StoredToken> tokens, Clock clock,
                       StartingFile starting_file)
    : data_folder_(std::move(data_folder)),
      clock_(std::move(clock)),
      tokens_(Tokens{std::move(tokens), {}, starting_file == StartingFile::Unreadable, std::nullopt}) {}

common::Result<void> TokenStore::write_file(Tokens& tokens) const {
  // When setting aside fails, the flag stays set and the next write tries again. Once it succeeds
  // the flag is cleared before the new file is written, so even if that write fails the rename is
  // not repeated.
  if (tokens.is_file_unreadable) {
    auto copy = settings::set_aside_token_file(data_folder_, clock_());
    if (!copy) return copy.error();
    tokens.is_file_unreadable = false;
    tokens.set_aside = *copy;
    if (*copy) {
      std::fprintf(stderr, "[agents] %s could not be read; its tokens do not work and it is kept as %s\n",
                   std::string(settings::kLocalMcpTokensFileName).c_str(), (*copy)->c_str());
    }
  }
  return settings::write_token_file(data_folder_, settings::TokenFile{tokens.list});
}

std::optional<Permissions> TokenStore::check(std::string_view token_text) {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned() || !is_token_text_form(token_text)) return std::nullopt;
  const std::size_t position = matching_position(tokens->list, settings::token_digest(token_text));
  if (position == 0) return std::nullopt;
  StoredToken& token = tokens->list[position - 1];
  const std::uint64_t now = clock_();
  token.last_used_at = now;
  const Permissions permissions = settings::effective_permissions(token);

  // The first use since start-up inserts the current time and is written at once; later uses find
  // the time of the last write here.
  auto [written, is_first_use] = tokens->last_use_written.try_emplace(token.id, now);
  // The clock may step back, and an unsigned difference would then wrap to a huge number, so an
  // earlier time counts as nothing elapsed. After a write at 100,000, a use at 130,000 stays in
  // memory and one at 160,000 is written.
  const std::uint64_t since_written = now > written->second ? now - written->second : 0;
  if (is_first_use || since_written >= kLastUsedWriteIntervalMs) {
    // Set before the write, so that after a failure the next attempt waits a full interval instead
    // of coming with every request.
    written->second = now;
    // A failed write costs only the recorded time of this use, which the next write brings.
    (void)write_file(*tokens);
  }
  return permissions;
}

common::Result<std::string> TokenStore::create(std::string_view name, std::optional<TokenAccess> access,
                                               std::optional<Permissions> permissions) {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned()) return unavailable();
  // Trimming comes before cutting, so leading white space does not use up the 80 characters.
  const std::string_view trimmed = common::first_characters(common::trim_white_space(name), kMaxTokenNameCharacters);
  if (trimmed.empty()) return common::AppError::message(std::string(kNameTheToken));
  if (tokens->list.size() >= kMaxTokens) {
    return common::AppError::message("You can keep up to " + std::to_string(kMaxTokens) + " tokens. Revoke one first.");
  }
  std::string text = generate_local_mcp_token();
  // Explicit permissions win over the access level. With neither given, the token gets Edit in
  // every area, because only an access of Read selects Read.
  const Permissions wanted = permissions
                                 ? *permissions
                                 : Permissions::all(access == TokenAccess::Read ? settings::AreaPermission::Read
                                                                                : settings::AreaPermission::Edit);
  const StoredAccess stored = normalize_token_permissions(wanted);
  tokens->list.push_back(settings::make_stored_token(common::random_uuid(), std::string(trimmed), stored.access,
                                                     stored.permissions, text, clock_()));
  if (auto written = write_file(*tokens); !written) return written.error();
  return text;
}

common::Result<std::string> TokenStore::rotate(std::string_view id) {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned()) return unavailable();
  std::string text = generate_local_mcp_token();
  StoredToken* token = find_token(tokens->list, id);
  if (token == nullptr) return common::AppError::message(std::string(kTokenGone));
  give_new_text(*token, text, clock_());
  if (auto written = write_file(*tokens); !written) return written.error();
  return text;
}

common::Result<void> TokenStore::set_permissions(std::string_view id, const Permissions& permissions) {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned()) return unavailable();
  StoredToken* token = find_token(tokens->list, id);
  if (token == nullptr) return common::AppError::message(std::string(kTokenGone));
  const StoredAccess stored = normalize_token_permissions(permissions);
  // Both fields are replaced together. For a uniform level the stored permissions are empty, which
  // removes an earlier mixed set that would otherwise remain beside the new access.
  token->access = stored.access;
  token->permissions = stored.permissions;
  return write_file(*tokens);
}

common::Result<void> TokenStore::revoke(std::string_view id) {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned()) return unavailable();
  const auto removed = std::erase_if(tokens->list, [id](const StoredToken& token) { return token.id == id; });
  if (removed == 0) return {};
  return write_file(*tokens);
}

std::optional<std::filesystem::path> TokenStore::unreadable_file() {
  auto tokens = tokens_.lock();
  if (tokens.is_poisoned()) return std::nullopt;
  // While the flag is set the bytes are still under the original name; afterwards write_file has
  // recorded where they went.
  if (tokens->is_file_unreadable) return data_folder_ / settings::kLocalMcpTokensFileName;
  return tokens->set_aside;
}

std::vector<StoredToken> TokenStore::newest_first() {
  std::vector<StoredToken> list;
  {
    // The copy is made under the lock and sorted after its release, so sorting does not hold up a
    // token check.
    auto tokens = tokens_.lock();
    if (tokens.is_poisoned()) return {};
    list = tokens->list;
  }
  std::ranges::stable_sort(list, std::ranges::greater{}, &StoredToken::created_at);
  return list;
}

}  // namespace vantorix::agents
