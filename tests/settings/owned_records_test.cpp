// Records that other subsystems own and that these encodings serve.
#include "settings/agent_history.h"
#include "settings/cloud_video_change.h"
#include "settings/revision_file.h"
#include "settings/sign_in_replies.h"
#include "settings/sop_cloud_link.h"
#include "settings/timed_text.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::settings {
namespace {

using test_support::TemporaryFolder;
using test_support::write_file_text;

// One path is taken through a missing file, rejected texts and one good text. A rejected text
// gives the same value as a missing file, so a caller of load_history_file cannot learn from the
// result that something was wrong.
TEST(AgentHistory, AnyFaultGivesAnEmptyHistory) {
  TemporaryFolder folder;
  const auto file = folder.path() / kAgentHistoryFileName;
  EXPECT_EQ(load_history_file(file), HistoryFile{});
  write_file_text(file, "{}");
  EXPECT_EQ(load_history_file(file), HistoryFile{});
  write_file_text(file, R"({"snapshots":[{"id":"s","revisionBefore":1,"createdAt":2}]})");
  EXPECT_EQ(load_history_file(file), HistoryFile{}) << "a snapshot without summary";
  write_file_text(file, R"({"snapshots":[{"id":"s","revisionBefore":1,"summary":"Cut","createdAt":2,"zoomEffects":[1]}]})");
  const auto history = load_history_file(file);
  // This has to be an ASSERT: with an empty list the test must stop before snapshots[0] is
  // touched.
  ASSERT_EQ(history.snapshots.size(), 1u);
  // The elements stay raw JSON values, so the bare number 1 is accepted as an effect. The
  // container is checked, though: the object in the next text is refused.
  EXPECT_EQ(history.snapshots[0].zoom_effects, std::vector<json::Value>{1});
  write_file_text(file, R"({"snapshots":[{"id":"s","revisionBefore":1,"summary":"Cut","createdAt":2,"zoomEffects":{}}]})");
  EXPECT_EQ(load_history_file(file), HistoryFile{}) << "zoom effects that are not a list";
}

TEST(AgentHistory, AnAbsentStateIsWrittenBackAsNullAndAbsentZoomsAsEmpty) {
  // The keys are deliberately out of order. Writing follows the order of the record, so id comes
  // before summary, while the free-form editState comes out sorted by key: b, a in the text
  // becomes a, b.
  auto history = json::from_text<HistoryFile>(
      R"({"snapshots":[{"summary":"Cut","id":"s","createdAt":2,"revisionBefore":1,"editState":{"b":1,"a":2}}]})");
  ASSERT_TRUE(history) << history.error().display();
  EXPECT_EQ(json::to_compact(*history),
            R"({"snapshots":[{"id":"s","revisionBefore":1,"revisionAfter":null,"summary":"Cut","createdAt":2,)"
            R"("editState":{"a":2,"b":1},"zoomEffects":[]}]})");
}

TEST(TimedText, ACueWithoutAKeyFails) {
  // The first cue is complete and the second lacks its end. The list fails as a whole; the good
  // cue is not returned on its own.
  auto cues = json::from_text<std::vector<TimedText>>(R"([{"start":0,"end":10,"text":"Hi"},{"start":10,"text":"x"}])");
  ASSERT_FALSE(cues);
  EXPECT_EQ(cues.error().message(), "missing field `end`");
  EXPECT_EQ(json::to_compact(std::vector{TimedText{0, 10, "Hi"}}), R"([{"start":0,"end":10,"text":"Hi"}])");
}

TEST(SopCloudLink, DefaultsAndLeftOutMembers) {
  // Only the four members given here are present. On the way back the absent ones differ: assets
  // becomes an empty object, uploadedAt null and url an empty string, but orgId is left out
  // altogether.
  auto bare = json::from_text<SopCloudLink>(R"({"convexUrl":"https://c","sopId":"s","uid":"u","revision":3})");
  ASSERT_TRUE(bare) << bare.error().display();
  EXPECT_TRUE(bare->url.empty());
  EXPECT_TRUE(bare->assets.empty());
  EXPECT_EQ(json::to_compact(*bare),
            R"({"convexUrl":"https://c","sopId":"s","uid":"u","revision":3,"assets":{},"uploadedAt":null,"url":""})");

  auto no_uid = json::from_text<SopCloudLink>(R"({"convexUrl":"https://c","sopId":"s","revision":3})");
  ASSERT_FALSE(no_uid);
  EXPECT_EQ(no_uid.error().message(), "missing field `uid`");

  SopCloudLink link = *bare;
  // The assets are given as z, a, m and must be written as a, m, z, so the text does not depend on
  // the order of insertion. Once set, orgId appears as the last key.
  link.assets = {{"z", "1"}, {"a", "2"}, {"m", "3"}};
  link.org_id = "org_1";
  EXPECT_EQ(json::to_pretty(link),
            "{\n  \"convexUrl\": \"https://c\",\n  \"sopId\": \"s\",\n  \"uid\": \"u\",\n  \"revision\": 3,\n"
            "  \"assets\": {\n    \"a\": \"2\",\n    \"m\": \"3\",\n    \"z\": \"1\"\n  },\n  \"uploadedAt\": null,\n"
            "  \"url\": \"\",\n  \"orgId\": \"org_1\"\n}");
}

TEST(RevisionFile, AnyFaultCountsAsRevisionZero) {
  TemporaryFolder folder;
  const auto file = folder.path() / kRevisionFileName;
  // Zero stands for a missing file as well as for text that is not JSON, so a caller cannot tell
  // either from a stored revision of 0.
  EXPECT_EQ(load_revision(file), 0u);
  write_file_text(file, "abc");
  EXPECT_EQ(load_revision(file), 0u);
  write_file_text(file, R"({"revision":12})");
  EXPECT_EQ(load_revision(file), 12u);
  EXPECT_EQ(json::to_compact(RevisionFile{12}), R"({"revision":12})");
}

TEST(CloudVideoChange, EveryMemberMayBeAbsentOrNull) {
  auto download = json::from_value<CloudVideoPermissions>(*json::parse(R"({"allowDownload":true})"));
  ASSERT_TRUE(download);
  EXPECT_EQ(*download, (CloudVideoPermissions{std::nullopt, std::nullopt, true}));
  // The null title reads like an absent one, and kind is no member of the record and is passed
  // over. The result therefore equals a default record.
  auto details = json::from_value<CloudVideoDetails>(*json::parse(R"({"title":null,"kind":"details"})"));
  ASSERT_TRUE(details);
  EXPECT_EQ(*details, CloudVideoDetails{});

  // These go through from_value, whose errors carry no line or column, so display() can be
  // compared whole. An array is measured against the number of members: one element where Details
  // has 2, two where Permissions has 3.
  const struct {
    const char* body;
    bool is_permissions;
    const char* message;
  } failures[] = {
      {R"({"allowComments":"true"})", true, "invalid type: string \"true\", expected a boolean"},
      {R"({"title":5})", false, "invalid type: integer `5`, expected a string"},
      {R"(["A title"])", false, "invalid length 1, expected struct variant CloudVideoChange::Details with 2 elements"},
      {R"([true, null])", true, "invalid length 2, expected struct variant CloudVideoChange::Permissions with 3 elements"},
      {R"("details")", false, "invalid type: string \"details\", expected struct variant CloudVideoChange::Details"},
  };
  for (const auto& f : failures) {
    const auto value = *json::parse(f.body);
    // The two record types give different result types, so the lambda reduces both to text. An
    // unexpected success becomes "read", which matches none of the messages and fails the row.
    const auto message = [&]() -> std::string {
      if (f.is_permissions) {
        auto read = json::from_value<CloudVideoPermissions>(value);
        return read ? "read" : read.error().display();
      }
      auto read = json::from_value<CloudVideoDetails>(value);
      return read ? "read" : read.error().display();
    }();
    EXPECT_EQ(message, f.message) << f.body;
  }

  // A repeated key is an error; neither the first value nor the last one wins.
  auto twice = json::from_text<CloudVideoPermissions>(R"({"allowComments":true,"allowComments":false})");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().message(), "duplicate field `allowComments`");
}

struct User {
  std::string id;
  friend bool operator==(const User&, const User&) = default;
};
// Argument-dependent lookup on json::Tag<User> also searches the namespace of User, so this
// overload can be found from the json code although it stands in an unnamed namespace.
constexpr auto json_record(json::Tag<User>) { return json::record<User>("SessionUser", json::required("id", &User::id)); }

struct Session {
  std::optional<std::string> active_organization_id;
  friend bool operator==(const Session&, const Session&) = default;
};
constexpr auto json_record(json::Tag<Session>) {
  return json::record<Session>("SessionInfo", json::optional("activeOrganizationId", &Session::active_organization_id));
}

TEST(SignInReplies, RequiredMembersAndANullReply) {
  auto exchanged = json::from_text<Exchanged<User>>(R"({"token":"t","user":{"id":"user_1"}})");
  ASSERT_TRUE(exchanged);
  EXPECT_EQ(exchanged->user.id, "user_1");
  auto no_user = json::from_text<Exchanged<User>>(R"({"token":"t"})");
  ASSERT_FALSE(no_user);
  EXPECT_EQ(no_user.error().message(), "missing field `user`");

  using Reply = std::optional<GetSession<Session, User>>;
  // Two layers are at work: nobody itself says whether the text could be read, and the optional
  // inside it is empty because the reply was null.
  auto nobody = json::from_text<Reply>("null");
  ASSERT_TRUE(nobody);
  EXPECT_FALSE(nobody->has_value());
  auto signed_out = json::from_text<Reply>(R"({"session":null,"user":null})");
  ASSERT_TRUE(signed_out);
  // The first star unwraps the read result, the second the optional reply. Null members give an
  // existing reply with nothing in it, which is not the same as a null reply.
  EXPECT_EQ(**signed_out, (GetSession<Session, User>{}));
  // A null session is accepted above, but the key itself has to be there.
  auto missing = json::from_text<Reply>(R"({"user":{"id":"u"}})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "missing field `session`");

  auto created = json::from_text<Created>(R"({"shareToken":"abc"})");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->share_token, "abc");
}

}  // namespace
}  // namespace vantorix::settings
