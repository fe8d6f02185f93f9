#include "cloud/organizations.h"

#include "cloud/account_snapshot.h"
#include "cloud_fixture.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using test_support::CloudFixture;
using test_support::CloudStandIn;

// Leaves slug, role and image empty; the rebuild tests depend on the id and name alone.
RawOrganization raw(std::string id, std::string name = "Name") { return {std::move(id), std::move(name), {}, {}, {}}; }

std::vector<std::string> ids(const Cloud& cloud) {
  std::vector<std::string> found;
  for (const auto& entry : cloud.tenant_list().lock()->organizations) found.push_back(entry.id);
  return found;
}

class Organizations : public CloudFixture {};

TEST_F(Organizations, ARebuildKeepsValidDistinctEntriesOfTheFirst200InOrder) {
  std::vector<RawOrganization> list;
  list.push_back(raw("org_Dup", "First"));
  list.push_back(raw("org_Dup", "Second"));
  list.push_back(raw("not valid"));
  // Makes 250 entries in all. The first 200 are the three above and org_N0 to org_N196, so
  // dropping the repeat and the bad id leaves 1 + 197 = 198.
  for (int i = 0; i < 247; ++i) list.push_back(raw("org_N" + std::to_string(i)));
  rebuild_tenant_list(*cloud_, "user_abc", list);
  const auto kept = ids(*cloud_);
  ASSERT_EQ(kept.size(), 198u);  // 200 examined, one repeat and one bad id dropped
  EXPECT_EQ(kept.front(), "org_Dup");
  EXPECT_EQ(cloud_->tenant_list().lock()->organizations.front().name, "First");
  EXPECT_EQ(kept.back(), "org_N196");
}

TEST_F(Organizations, ANewPersonEmptiesTheListAndAnInvalidOneLeavesItsOwner) {
  rebuild_tenant_list(*cloud_, "user_abc", std::vector{raw("org_A1")});
  // No list is given here, but the person differs, so the old entries must go: they belong to
  // user_abc.
  rebuild_tenant_list(*cloud_, "user_other", std::nullopt);
  EXPECT_TRUE(ids(*cloud_).empty());
  EXPECT_EQ(cloud_->tenant_list().lock()->user_id, "user_other");
  // An id that is not valid does not replace the owner, though the new entries are still taken.
  rebuild_tenant_list(*cloud_, "bad id", std::vector{raw("org_B1")});
  EXPECT_EQ(ids(*cloud_), (std::vector<std::string>{"org_B1"}));
  EXPECT_EQ(cloud_->tenant_list().lock()->user_id, "user_other");
}

// When the remembered organisation is missing from a new list, the choice is removed from memory
// and from the file. The entry of user_zzz must survive the rewrite. With organisations listed but
// none active, the destination becomes `Personal`.
TEST_F(Organizations, ALostOrganisationIsForgottenForGood) {
  write_settings(true);
  test_support::write_file_text(data_.path() / "tenants.json", R"({"user_abc":"org_B1","user_zzz":"org_Z1"})");
  make_cloud();
  set_account_state(*cloud_, AccountState{true, "Ada", {}, {}, false, {}, {}});
  rebuild_tenant_list(*cloud_, "user_abc", std::vector{raw("org_A1", "Alpha"), raw("org_B1", "Beta")});
  EXPECT_EQ(account_snapshot(*cloud_).active_org_id, "org_B1");
  EXPECT_EQ(upload_destination(account_snapshot(*cloud_)), "Beta");
  rebuild_tenant_list(*cloud_, "user_abc", std::vector{raw("org_A1", "Alpha")});
  EXPECT_EQ(account_snapshot(*cloud_).active_org_id, std::nullopt);
  EXPECT_EQ(upload_destination(account_snapshot(*cloud_)), "Personal");
  EXPECT_EQ(test_support::read_file_text(data_.path() / "tenants.json"), "{\n  \"user_zzz\": \"org_Z1\"\n}");
}

class FetchOrganizations : public CloudFixture {
 protected:
  FetchOrganizations() {
    // Every request to the web application gets this token, whatever its path.
    web_.handle([](const CloudStandIn::Request&) { return CloudStandIn::Answer{200, R"({"token":"query-token"})"}; });
  }
  void answer(int status, std::string body) {
    backend_.handle([status, body](const CloudStandIn::Request&) { return CloudStandIn::Answer{status, body}; });
  }
};

TEST_F(FetchOrganizations, ReadsTheQueryWithATokenOfItsOwn) {
  // The HTTP status is 500, yet the body says success and is used. The first entry's `isOwner`
  // turns its role from `org:admin` into `owner`. The second is an array read by position, with
  // the slug third.
  answer(500, R"({"status":"success","value":{"organizations":[
      {"orgId":"org_A1","name":"Alpha","role":"org:admin","isOwner":true,"slug":null},
      ["org_B1","Beta","beta",null,"org:member"]]}})");
  auto found = fetch_my_organizations(*cloud_, "session-1");
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ((*found)[0].role, "owner");
  EXPECT_EQ((*found)[0].slug, std::nullopt);
  EXPECT_EQ((*found)[1].slug, "beta");
  const auto query = backend_.requests().at(0);
  EXPECT_EQ(query.target, "/api/query");
  EXPECT_EQ(query.header("authorization"), "Bearer query-token");
  EXPECT_EQ(query.body, R"({"path":"organizations:mine","args":{},"format":"json"})");
  // The session goes to the web application alone; the backend sees the token received in return.
  EXPECT_EQ(web_.requests().at(0).header("authorization"), "Bearer session-1");
}

// None is different from an empty list, which would mean that the person has no organisations. The
// bodies are an error with a usable value, a value without the list, an entry with just an id and
// a name, a repeated key and a page that is not JSON. One bad entry spoils the whole reply.
TEST_F(FetchOrganizations, AnyUnusableReplyGivesNone) {
  for (const char* body :
       {R"({"status":"error","value":{"organizations":[]}})", R"({"status":"success","value":{}})",
        R"({"status":"success","value":{"organizations":[{"orgId":"org_A1","name":"A"}]}})",
        R"({"status":"success","value":{"organizations":[],"organizations":[]}})", "<html></html>"}) {
    answer(200, body);
    EXPECT_FALSE(fetch_my_organizations(*cloud_, "session-1")) << body;
  }
}

}  // namespace
}  // namespace vantorix::cloud
