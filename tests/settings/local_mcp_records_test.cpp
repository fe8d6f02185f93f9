/*
 * Covers the stored settings and access tokens of the local MCP server, and the status built from
 * them. Settings are loaded through a temporary file to check how a bad port is handled. Tokens
 * are built from their plain text, which is reduced to a digest and a short prefix before anything
 * is stored. The status combines settings, tokens and running state, replacing each token's stored
 * permissions with the effective ones and leaving out the digest.
 */
#include "settings/local_mcp_settings.h"
#include "settings/local_mcp_status.h"
#include "settings/local_mcp_tokens.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::settings {
namespace {

using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// The folder lives only for this call; the settings are returned by value, so nothing refers to it
// afterwards.
LocalMcpSettings load_settings_text(const std::string& text) {
  TemporaryFolder folder;
  write_file_text(folder.path() / kLocalMcpSettingsFileName, text);
  return load_local_mcp_settings(folder.path());
}

TEST(LocalMcpSettings, PortRulesAtStartUp) {
  // A missing port takes the default and leaves the server enabled. A port below 1024 or above
  // 65535 gives the default port and turns the server off.
  EXPECT_EQ(load_settings_text(R"({"enabled":true})"), (LocalMcpSettings{true, 47823}));
  EXPECT_EQ(load_settings_text(R"({"enabled":true,"port":80})"), (LocalMcpSettings{false, 47823}));
  EXPECT_EQ(load_settings_text(R"({"enabled":true,"port":1023})"), (LocalMcpSettings{false, 47823}));
  EXPECT_EQ(load_settings_text(R"({"enabled":true,"port":1024})"), (LocalMcpSettings{true, 1024}));
  EXPECT_EQ(load_settings_text(R"({"enabled":true,"port":65535})"), (LocalMcpSettings{true, 65535}));
  EXPECT_EQ(load_settings_text(R"({"enabled":true,"port":70000})"), (LocalMcpSettings{false, 47823}));

  // 70000 does not fit in 16 bits, so the plain reader refuses it. The start-up loader above hides
  // that error behind the defaults.
  auto too_big = json::from_value<LocalMcpSettings>(*json::parse(R"({"port":70000})"));
  ASSERT_FALSE(too_big);
  EXPECT_EQ(too_big.error().display(), "invalid value: integer `70000`, expected u16");
}

TEST(LocalMcpTokens, EffectivePermissionsFollowAccessWhenNoneAreStored) {
  StoredToken token = make_stored_token("t1", "Agent", TokenAccess::Read, std::nullopt, "vx_secret_token_text", 5);
  EXPECT_EQ(effective_permissions(token), Permissions::all(AreaPermission::Read));
  // With no stored permissions, changing the access level changes the rights in all areas at once.
  token.access = TokenAccess::Edit;
  EXPECT_EQ(effective_permissions(token), Permissions::all(AreaPermission::Edit));

  auto library_only = json::from_text<Permissions>(R"({"library":"edit"})");
  ASSERT_TRUE(library_only);
  // Stored permissions take over completely: the access level is still Edit, but areas that the
  // text does not list get none.
  token.permissions = *library_only;
  const auto effective = effective_permissions(token);
  EXPECT_EQ(effective.library, AreaPermission::Edit);
  EXPECT_EQ(effective, (Permissions{.library = AreaPermission::Edit}));

  auto bad_level = json::from_text<Permissions>(R"({"docs":"write"})");
  ASSERT_FALSE(bad_level);
  EXPECT_EQ(bad_level.error().message(), "unknown variant `write`, expected one of `none`, `read`, `edit`");
}

TEST(LocalMcpTokens, NullPermissionsAndNeverUsedAreWrittenAsNull) {
  // The text is shorter than the prefix length, so the prefix is the whole text.
  const StoredToken token = make_stored_token("t1", "Agent", TokenAccess::Edit, std::nullopt, "abc", 7);
  EXPECT_EQ(json::to_compact(token),
            R"({"id":"t1","name":"Agent","access":"edit","permissions":null,"hash":")" + token_digest("abc") +
                R"(","prefix":"abc","createdAt":7,"lastUsedAt":null})");
  // A fixed digest ties the hash down; with a different one, tokens already in the file would no
  // longer match.
  EXPECT_EQ(token_digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(LocalMcpTokens, TheTokenTextIsNeverStoredOrSent) {
  TemporaryFolder folder;
  const std::string secret = "vx_9f8e7d6c5b4a39281706f5e4d3c2b1a0";
  const StoredToken token = make_stored_token("t1", "Coding agent", TokenAccess::Edit, std::nullopt, secret, 1);
  // The prefix is the first ten characters, counting "vx_", which is enough to tell tokens apart
  // in a list.
  EXPECT_EQ(token.prefix, "vx_9f8e7d6");
  EXPECT_EQ(token.hash, token_digest(secret));
  EXPECT_EQ(token.hash.size(), 64u);

  ASSERT_TRUE(write_token_file(folder.path(), TokenFile{{token}}));
  // Searches the raw file text, so the secret would be found under whatever key it had been
  // written.
  const std::string stored = read_file_text(folder.path() / kLocalMcpTokensFileName);
  EXPECT_EQ(stored.find(secret), std::string::npos);
  EXPECT_NE(stored.find(token.hash), std::string::npos);
  EXPECT_NE(stored.find("\"vx_9f8e7d6\""), std::string::npos);
  EXPECT_EQ(load_token_file(folder.path()), TokenFile{{token}});

  // The status is what gets sent out, so it is searched for the digest as well as for the secret.
  const auto status = local_mcp_status(LocalMcpSettings{true, 4000}, std::vector{token}, true, std::nullopt);
  const std::string sent = json::to_compact(status);
  EXPECT_EQ(sent.find(secret), std::string::npos);
  EXPECT_EQ(sent.find(token.hash), std::string::npos) << "the digest stays in the file";
}

TEST(LocalMcpStatus, ListsEveryTokenWithItsEffectivePermissions) {
  StoredToken reader = make_stored_token("a", "Reader", TokenAccess::Read, std::nullopt, "vx_aaaaaaaaaaaa", 10);
  // Edit access with one stored area: the status must show "read" for sops and "none" elsewhere,
  // while the access field still says "edit".
  StoredToken used = make_stored_token("b", "Used", TokenAccess::Edit, Permissions{.sops = AreaPermission::Read},
                                       "vx_bbbbbbbbbbbb", 11);
  used.last_used_at = 99;
  const auto status = local_mcp_status(LocalMcpSettings{true, 47823}, std::vector{reader, used}, false, "Port in use");
  // The URL is built from the port even though the server is not running, and the error text is
  // passed on as given.
  EXPECT_EQ(json::to_compact(status),
            R"({"enabled":true,"port":47823,"running":false,"url":"http://127.0.0.1:47823/mcp","error":"Port in use",)"
            R"("tokens":[{"id":"a","name":"Reader","access":"read","permissions":{"editing":"read","export":"read",)"
            R"("sharing":"read","library":"read","screenshots":"read","sops":"read","docs":"read","bugs":"read"},)"
            R"("prefix":"vx_aaaaaaa","createdAt":10,"lastUsedAt":null},{"id":"b","name":"Used","access":"edit",)"
            R"("permissions":{"editing":"none","export":"none","sharing":"none","library":"none","screenshots":"none",)"
            R"("sops":"read","docs":"none","bugs":"none"},"prefix":"vx_bbbbbbb","createdAt":11,"lastUsedAt":99}]})");

  // The new token's text travels beside the status and not inside it, so the client gets it in
  // this reply while the token list stays free of it.
  const NewTokenReply reply{"vx_new", local_mcp_status(LocalMcpSettings{}, {}, false, std::nullopt)};
  EXPECT_EQ(json::to_compact(reply),
            R"({"token":"vx_new","status":{"enabled":false,"port":47823,"running":false,)"
            R"("url":"http://127.0.0.1:47823/mcp","error":null,"tokens":[]}})");
}

}  // namespace
}  // namespace vantorix::settings
