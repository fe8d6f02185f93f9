/*
 * Exercises the stored list of agent tokens, comparing each change with what the store reports
 * from memory and often with the bytes of local-mcp-tokens.json. A token's text leaves the store
 * only as the result of create or rotate; afterwards check takes that text and answers with the
 * permissions it carries, or nothing. Most tests share a fixture with its own folder and a clock
 * set by hand, so times can be compared exactly. The last group starts from a file that cannot be
 * read, which must be moved aside before a new list is written.
 */
#include "agents/token_store.h"

#include "agents/local_mcp_state.h"
#include "agents/token_access.h"
#include "common/json/json.h"
#include "settings/local_mcp_tokens.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

namespace vantorix::agents {
namespace {

namespace fs = std::filesystem;
using settings::AreaPermission;
using settings::Permissions;
using settings::TokenAccess;
using test_support::read_file_text;
using test_support::TemporaryFolder;

class TokenStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return folder.path() / "local-mcp-tokens.json"; }
  // Returns a copy, so a test can hold a record from before a change and compare it with the one
  // after. EXPECT_EQ does not stop the test, so an empty list yields a default record instead of
  // reading its front.
  settings::StoredToken only_token() {
    auto tokens = store.newest_first();
    EXPECT_EQ(tokens.size(), 1u);
    return tokens.empty() ? settings::StoredToken{} : tokens.front();
  }

  // The order of these members matters: the store is built from the folder's path and its clock
  // reads now, so both must exist before it and outlive it.
  TemporaryFolder folder;
  // Milliseconds; tests move it forward or back to stand for time passing.
  std::atomic<std::uint64_t> now{1'700'000'000'000};
  TokenStore store{folder.path(), {}, [this] { return now.load(); }};
};

TEST_F(TokenStoreTest, ANewTokenIsShownOnceAndOnlyItsDigestAndPrefixAreKept) {
  auto text = store.create("  Claude Code  ", std::nullopt, std::nullopt);
  ASSERT_TRUE(text) << text.error().display();
  // "vtl_" takes 4 characters and two 16-byte UUIDs in hexadecimal take 64.
  ASSERT_EQ(text->size(), 68u);
  EXPECT_TRUE(text->starts_with("vtl_"));
  EXPECT_EQ(text->find_first_not_of("0123456789abcdef", 4), std::string::npos);
  // Two random UUIDs' bytes: the version nibble of each block is 4.
  EXPECT_EQ((*text)[4 + 12], '4');
  // The version is the 13th digit of a UUID, so index 12 of each 32-digit block: places 16 and 48
  // of the text.
  EXPECT_EQ((*text)[4 + 32 + 12], '4');

  const settings::StoredToken token = only_token();
  EXPECT_EQ(token.name, "Claude Code");
  // Ten characters are "vtl_" and six digits, enough to recognise a token in a list while 58
  // digits stay unknown.
  EXPECT_EQ(token.prefix, text->substr(0, 10));
  EXPECT_EQ(token.hash, settings::token_digest(*text));
  EXPECT_EQ(token.id.size(), 36u);
  EXPECT_EQ(token.created_at, now.load());
  EXPECT_FALSE(token.last_used_at);

  const std::string stored = read_file_text(file());
  EXPECT_EQ(stored.find(*text), std::string::npos);
  EXPECT_NE(stored.find(token.hash), std::string::npos);
  // The mask leaves only the permission bits, which must let the owner read and write and give
  // nobody else access.
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Given permissions outweigh the given access. A set that is Read or Edit in every area shrinks to
// that access alone; a mixed set, or None everywhere, is kept, beside an access of Edit if some
// area allows editing and Read otherwise. With neither given, the token may edit.
TEST_F(TokenStoreTest, StoresWantedPermissionsInTheirNormalForm) {
  struct Case {
    std::optional<TokenAccess> access;
    std::optional<Permissions> permissions;
    TokenAccess stored_access;
    std::optional<Permissions> stored_permissions;
  };
  Permissions editing_only;
  editing_only.editing = AreaPermission::Edit;
  Permissions library_read;
  library_read.library = AreaPermission::Read;
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, TokenAccess::Edit, std::nullopt},
      {TokenAccess::Read, std::nullopt, TokenAccess::Read, std::nullopt},
      {TokenAccess::Edit, std::nullopt, TokenAccess::Edit, std::nullopt},
      {TokenAccess::Edit, Permissions::all(AreaPermission::Read), TokenAccess::Read, std::nullopt},
      {std::nullopt, Permissions::all(AreaPermission::Edit), TokenAccess::Edit, std::nullopt},
      {std::nullopt, Permissions::all(AreaPermission::None), TokenAccess::Read, Permissions::all(AreaPermission::None)},
      {std::nullopt, editing_only, TokenAccess::Edit, editing_only},
      {TokenAccess::Edit, library_read, TokenAccess::Read, library_read},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder and store, so the front of the list is the token just created.
    TemporaryFolder own;
    TokenStore fresh(own.path(), {}, [] { return std::uint64_t{1}; });
    ASSERT_TRUE(fresh.create("agent", c.access, c.permissions));
    const auto token = fresh.newest_first().front();
    EXPECT_EQ(token.access, c.stored_access);
    EXPECT_EQ(token.permissions, c.stored_permissions);
  }
}

TEST_F(TokenStoreTest, RefusesEmptyNamesAndATwentyFirstTokenAndCutsLongNames) {
  // The no-break space counts as blank too, so nothing is left of this name after trimming.
  auto blank = store.create(" \t\u00A0 ", std::nullopt, std::nullopt);
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().display(), "Name the token, for example \"Claude Code\"");
  EXPECT_FALSE(fs::exists(file()));

  // 100 characters, two bytes each: the name keeps its first 80 characters.
  std::string long_name;
  for (int i = 0; i < 100; ++i) long_name += "é";
  ASSERT_TRUE(store.create(long_name, std::nullopt, std::nullopt));
  // 80 characters of two bytes are 160 bytes; a cut counted in bytes would keep only 40
  // characters.
  EXPECT_EQ(only_token().name, long_name.substr(0, 160));

  // Starts at 1 because the long-named token is already stored: 1 + 19 makes the full 20.
  for (int i = 1; i < 20; ++i) ASSERT_TRUE(store.create("agent " + std::to_string(i), std::nullopt, std::nullopt)) << i;
  const std::string before = read_file_text(file());
  auto refused = store.create("one more", std::nullopt, std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "You can keep up to 20 tokens. Revoke one first.");
  EXPECT_EQ(read_file_text(file()), before);
  EXPECT_EQ(store.newest_first().size(), 20u);
}

TEST_F(TokenStoreTest, RotationAndRevocationRefuseTheOldTextAtOnce) {
  auto first = store.create("agent", TokenAccess::Read, std::nullopt);
  ASSERT_TRUE(first);
  ASSERT_TRUE(store.check(*first));
  const settings::StoredToken before = only_token();

  // Moves the clock so that the new creation time can be told from the old one.
  now += 5'000;
  // Rotation replaces the text, and with it digest, prefix and creation time, but keeps id, name
  // and access, so the record still stands for the same agent.
  auto second = store.rotate(before.id);
  ASSERT_TRUE(second);
  EXPECT_FALSE(store.check(*first));
  const settings::StoredToken rotated = only_token();
  EXPECT_EQ(rotated.id, before.id);
  EXPECT_EQ(rotated.name, before.name);
  EXPECT_EQ(rotated.access, before.access);
  EXPECT_NE(rotated.prefix, before.prefix);
  EXPECT_EQ(rotated.created_at, now.load());
  ASSERT_TRUE(store.check(*second));

  auto gone = store.rotate("no-such-id");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().display(), "That token no longer exists");

  // Revoking nothing leaves the file alone; revoking the token refuses its text.
  fs::remove(file());
  // The file was removed just before, so any write would bring it back. Unlike rotate, revoke
  // reports success for an unknown id, since the wanted state already holds.
  ASSERT_TRUE(store.revoke("no-such-id"));
  EXPECT_FALSE(fs::exists(file()));
  ASSERT_TRUE(store.revoke(before.id));
  EXPECT_FALSE(store.check(*second));
  EXPECT_TRUE(store.newest_first().empty());
}

TEST_F(TokenStoreTest, NewPermissionsKeepTheTextValidAndApplyToTheNextCheck) {
  auto text = store.create("agent", std::nullopt, std::nullopt);
  ASSERT_TRUE(text);
  EXPECT_EQ(store.check(*text), Permissions::all(AreaPermission::Edit));
  Permissions library_edit = Permissions::all(AreaPermission::Read);
  library_edit.library = AreaPermission::Edit;
  ASSERT_TRUE(store.set_permissions(only_token().id, library_edit));
  EXPECT_EQ(store.check(*text), library_edit);
  // One area still allows editing, so the access beside the mixed set stays Edit.
  EXPECT_EQ(only_token().access, TokenAccess::Edit);
  auto gone = store.set_permissions("no-such-id", library_edit);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().display(), "That token no longer exists");
}

TEST_F(TokenStoreTest, WritesLastUseAtMostOnceAMinutePerTokenButKeepsTheLatestInMemory) {
  auto text = store.create("agent", std::nullopt, std::nullopt);
  ASSERT_TRUE(text);
  // Loads the file anew on each call, so it shows what reached the disk, where only_token shows
  // what is in memory.
  const auto written_use = [&] { return settings::load_token_file(folder.path()).tokens.front().last_used_at; };
  EXPECT_FALSE(written_use());

  now += 1'000;
  ASSERT_TRUE(store.check(*text));
  EXPECT_EQ(written_use(), now.load());  // the first use since start-up is written
  const std::uint64_t first_use = now.load();

  // Ten seconds after the written use: memory moves on and the file stays.
  now += 10'000;
  ASSERT_TRUE(store.check(*text));
  EXPECT_EQ(written_use(), first_use);
  EXPECT_EQ(only_token().last_used_at, now.load());

  // Exactly a minute after the written use is enough. The minute runs from the last write, not
  // from the last check, which was only 50'000 ms ago.
  now = first_use + 60'000;
  ASSERT_TRUE(store.check(*text));
  EXPECT_EQ(written_use(), now.load());

  // A clock that went back writes nothing.
  now = first_use;
  // The stored use now lies 60'000 ms ahead of the clock. The times are unsigned, so a bare
  // subtraction would wrap to a huge age and look overdue.
  ASSERT_TRUE(store.check(*text));
  EXPECT_EQ(written_use(), first_use + 60'000);
}

TEST_F(TokenStoreTest, AFailedWriteLeavesTheLastCompleteFile) {
  ASSERT_TRUE(store.create("kept", std::nullopt, std::nullopt));
  const std::string before = read_file_text(file());
  // A file-size limit below the new list's size makes its write fail part-way (whoever runs the
  // test, the superuser included).
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would end
  // the test process.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit kept = limit;
  // Sixteen more bytes cannot hold a second record, whose digest alone is longer. Only the soft
  // limit is lowered, so it can be raised again without privileges.
  limit.rlim_cur = before.size() + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  auto created = store.create("not written", std::nullopt, std::nullopt);
  // Restored before the result is looked at: a failed assertion leaves the test at once and would
  // keep the limit for every later test in the process.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &kept), 0);
  ASSERT_FALSE(created);
  EXPECT_TRUE(created.error().display().starts_with("File error: ")) << created.error().display();
  EXPECT_EQ(read_file_text(file()), before);
  // The record stays in memory, as the command's failure says nothing about it.
  EXPECT_EQ(store.newest_first().size(), 2u);
}

TEST_F(TokenStoreTest, ListsNewestFirstWithEqualTimesInStoredOrder) {
  ASSERT_TRUE(store.create("a", std::nullopt, std::nullopt));
  ASSERT_TRUE(store.create("b", std::nullopt, std::nullopt));
  // Only "c" gets a later time. "a" and "b" tie and keep their stored order, where simply
  // reversing the list would give c, b, a.
  now += 1;
  ASSERT_TRUE(store.create("c", std::nullopt, std::nullopt));
  std::vector<std::string> names;
  for (const auto& token : store.newest_first()) names.push_back(token.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(TokenCheck, RefusesTextsOfTheWrongFormWithoutALookup) {
  TemporaryFolder folder;
  // A stored token whose digest is that of a text of the wrong form must still not match it.
  settings::StoredToken odd = settings::make_stored_token("id", "odd", TokenAccess::Edit, std::nullopt, "abcd", 1);
  settings::StoredToken short_hash = odd;
  short_hash.id = "short";
  short_hash.hash = odd.hash.substr(0, 10);
  // Both records go in through the constructor, since create would not make tokens like these.
  TokenStore store(folder.path(), {odd, short_hash}, [] { return std::uint64_t{2}; });
  EXPECT_FALSE(store.check("abcd"));
  EXPECT_FALSE(store.check("vtl"));
  // 201 characters with the right beginning, far longer than the 68 of a created token.
  EXPECT_FALSE(store.check("vtl_" + std::string(197, 'a')));
  // A first accepted check would have written its last use, so a missing file confirms that none
  // matched.
  EXPECT_FALSE(fs::exists(folder.path() / "local-mcp-tokens.json"));
}

// The stored file of one working token, cut by its last three bytes: what a full disk or a
// crash in another program's editor leaves.
std::string cut_token_file(const fs::path& folder) {
  TokenStore writer(folder, {}, [] { return std::uint64_t{5}; });
  // EXPECT_TRUE, because the ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(writer.create("Old agent", std::nullopt, std::nullopt));
  const fs::path file = folder / "local-mcp-tokens.json";
  std::string text = read_file_text(file);
  // The closing characters are gone, so the text is no longer complete JSON though the token's
  // record is nearly whole.
  text.resize(text.size() - 3);
  test_support::write_file_text(file, text);
  return text;
}

// The state with only its token list in play: the message sender does nothing and succeeds, and
// the clock stands still at the given time.
LocalMcpState load_state(const fs::path& folder, std::uint64_t now) {
  return LocalMcpState::load(LocalMcpState::Parts{
      folder, [](const common::json::Value&) -> common::Result<void> { return {}; },
      BridgeWaits{std::chrono::seconds(1), std::chrono::seconds(1)}, EndpointLimits{}, [now] { return now; }});
}

TEST(UnreadableTokenFile, IsKeptByteForByteAndNamedBeforeAnythingReplacesIt) {
  TemporaryFolder folder;
  const std::string cut = cut_token_file(folder.path());
  const fs::path file = folder.path() / "local-mcp-tokens.json";
  // The copy's name ends in the clock's milliseconds, which the state below is given.
  const fs::path copy = folder.path() / "local-mcp-tokens.json.corrupt-1700000000000";
  EXPECT_TRUE(settings::is_token_file_unreadable(folder.path()));

  LocalMcpState state = load_state(folder.path(), 1'700'000'000'000);
  // Start-up and the status write nothing; the status names where the unreadable bytes are.
  auto status = state.status();
  EXPECT_TRUE(status.tokens.empty());
  EXPECT_EQ(status.unreadable_token_file, file.string());
  EXPECT_EQ(read_file_text(file), cut);
  // One entry in the folder: neither loading nor asking for the status made a copy or a temporary
  // file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

  // The first change sets the file aside whole, then writes the new list alone.
  auto created = state.create_token("New agent", std::nullopt, std::nullopt);
  ASSERT_TRUE(created) << created.error().display();
  EXPECT_EQ(read_file_text(copy), cut);
  // The reported path follows the bytes, from the original name to the copy.
  EXPECT_EQ(created->status.unreadable_token_file, copy.string());
  EXPECT_NE(common::json::to_compact(created->status).find(R"("unreadableTokenFile":")" + copy.string() + "\""),
            std::string::npos);
  const auto kept = settings::load_token_file(folder.path()).tokens;
  // Only the new token is listed; nothing is salvaged from the cut file, whose bytes live on in
  // the copy.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "New agent");
  ASSERT_TRUE(state.revoke_token(kept[0].id));
  EXPECT_EQ(read_file_text(copy), cut) << "set aside once, never touched again";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(UnreadableTokenFile, AFileThatCannotBeSetAsideIsNotWrittenOver) {
  TemporaryFolder folder;
  const std::string cut = cut_token_file(folder.path());
  // The copy's name is taken: the file cannot go aside, so it must stay as it is.
  fs::create_directories(folder.path() / "local-mcp-tokens.json.corrupt-9" / "kept");
  // The caller tells the store that the file was unreadable. Its clock gives 9, so the name it
  // wants is the one taken by a folder that is not empty, over which a file cannot be renamed.
  TokenStore store(folder.path(), {}, [] { return std::uint64_t{9}; }, TokenStore::StartingFile::Unreadable);
  auto created = store.create("New agent", std::nullopt, std::nullopt);
  ASSERT_FALSE(created);
  EXPECT_TRUE(created.error().display().starts_with("File error: ")) << created.error().display();
  EXPECT_EQ(read_file_text(folder.path() / "local-mcp-tokens.json"), cut);
  EXPECT_TRUE(fs::exists(folder.path() / "local-mcp-tokens.json.corrupt-9" / "kept"));
  // Nothing moved, so the path still names the original file.
  EXPECT_EQ(store.unreadable_file(), folder.path() / "local-mcp-tokens.json");
}

TEST(UnreadableTokenFile, AMissingOrReadableFileIsNotUnreadable) {
  TemporaryFolder folder;
  // With no file yet there is nothing to keep, so a first start is not reported as damage.
  EXPECT_FALSE(settings::is_token_file_unreadable(folder.path()));
  TokenStore store(folder.path(), {}, [] { return std::uint64_t{5}; });
  ASSERT_TRUE(store.create("Agent", std::nullopt, std::nullopt));
  EXPECT_FALSE(settings::is_token_file_unreadable(folder.path()));
  EXPECT_FALSE(store.unreadable_file());
}

}  // namespace
}  // namespace vantorix::agents
