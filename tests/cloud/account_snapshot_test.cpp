/*
 * Checks the account record shown to the shell and the helpers that compare records and name the
 * upload destination. The fixture writes the settings and the remembered choice, builds the state
 * from them, then puts a signed-in account and two organisations into it. Snapshots taken
 * afterwards combine all of these, and are compared field by field or as compact JSON text.
 */
#include "cloud/account_snapshot.h"

#include "cloud/organizations.h"
#include "cloud_fixture.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using test_support::CloudFixture;

class AccountSnapshot : public CloudFixture {
 protected:
  void sign_in_with(bool organizations, std::string remembered) {
    write_settings(organizations);
    // Maps a user id to the organisation last chosen. It must be on disk before make_cloud(),
    // which builds the state from the data folder.
    test_support::write_file_text(data_.path() / "tenants.json", R"({"user_abc":")" + remembered + R"("})");
    make_cloud();
    set_account_state(*cloud_, AccountState{true, "Ada", "ada@example.com", std::nullopt, false, {}, std::nullopt});
    // Beta comes without a role, and the payload below shows it as `org:member`.
    rebuild_tenant_list(
        *cloud_, "user_abc",
        std::vector<RawOrganization>{{"org_A1", "Alpha", {}, "owner", {}}, {"org_B1", "Beta", {}, {}, {}}});
  }
};

// The list holds two organisations and org_B1 is remembered, yet the setting alone keeps both out
// of the snapshot.
TEST_F(AccountSnapshot, WithOrganisationsOffCarriesNoneOfThem) {
  sign_in_with(false, "org_B1");
  const AccountState account = account_snapshot(*cloud_);
  EXPECT_FALSE(account.organizations_enabled);
  EXPECT_TRUE(account.organizations.empty());
  EXPECT_EQ(account.active_org_id, std::nullopt);
  EXPECT_EQ(upload_destination(account), std::nullopt);
}

TEST_F(AccountSnapshot, WithOrganisationsOnTheRememberedChoiceIsActive) {
  sign_in_with(true, "org_B1");
  emit_account_changed(*cloud_);
  EXPECT_EQ(shell_->destinations().back(), "Beta");
  // The payload: every key in place, no token, session or user id.
  EXPECT_EQ(
      json::to_compact(account_snapshot(*cloud_)),
      R"({"signedIn":true,"name":"Ada","email":"ada@example.com","imageUrl":null,"organizationsEnabled":true,)"
      R"("organizations":[{"id":"org_A1","name":"Alpha","slug":null,"role":"owner","imageUrl":null},)"
      R"({"id":"org_B1","name":"Beta","slug":null,"role":"org:member","imageUrl":null}],"activeOrgId":"org_B1"})");
  ASSERT_EQ(shell_->events().size(), 1u);
  EXPECT_EQ(shell_->events()[0].first, "vantorix-account");
}

TEST_F(AccountSnapshot, AnEmptyListOrASignedOutAccountShowsNoDestination) {
  write_settings(true);
  make_cloud();
  // Signed in with organisations on, but no list was ever built, so there is no destination at
  // all, not even a personal one.
  set_account_state(*cloud_, AccountState{true, "Ada", {}, {}, false, {}, {}});
  EXPECT_EQ(upload_destination(account_snapshot(*cloud_)), std::nullopt);
  set_account_state(*cloud_, AccountState{});
  const AccountState signed_out = account_snapshot(*cloud_);
  EXPECT_TRUE(signed_out.organizations_enabled);
  EXPECT_EQ(json::to_compact(signed_out),
            R"({"signedIn":false,"name":null,"email":null,"imageUrl":null,"organizationsEnabled":true,)"
            R"("organizations":[],"activeOrgId":null})");
}

// A different order counts as a change, and so does an empty email in place of an absent one. An
// active id that matches no listed organisation, such as org_Z9, gives no name.
TEST(AccountRecord, ChangesAndActiveNames) {
  AccountState a{true,    "Ada", {}, {}, true, {{"org_A1", "Alpha", {}, "owner", {}}, {"org_B1", "Beta", {}, "r", {}}},
                 "org_B1"};
  AccountState reordered = a;
  std::swap(reordered.organizations[0], reordered.organizations[1]);
  EXPECT_TRUE(account_changed(a, reordered));
  AccountState empty_email = a;
  empty_email.email = "";
  EXPECT_TRUE(account_changed(a, empty_email));
  EXPECT_FALSE(account_changed(a, a));
  EXPECT_EQ(active_org_name(a), "Beta");
  a.active_org_id = "org_Z9";
  EXPECT_EQ(active_org_name(a), std::nullopt);
}

}  // namespace
}  // namespace vantorix::cloud
