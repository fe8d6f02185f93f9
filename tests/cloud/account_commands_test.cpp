#include "cloud/account_commands.h"

#include "cloud_fixture.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using test_support::CloudFixture;
using test_support::CloudStandIn;

class AccountCheck : public CloudFixture {
 protected:
  AccountCheck() {
    web_.handle([](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target.starts_with("/api/auth/get-session")) return {200, "null"};
      return session_features();
    });
  }
};

TEST_F(AccountCheck, SomeoneWhoNeverSignedInIsAnsweredWithoutReachingTheWebApplication) {
  // The fixture's constructor already built a state with organisations off; make_cloud() has to
  // follow to build another over the new settings.
  write_settings(true);
  make_cloud();
  const AccountState account = refresh_account(*cloud_);
  EXPECT_FALSE(account.signed_in);
  EXPECT_TRUE(account.organizations_enabled);
  EXPECT_TRUE(web_.requests().empty()) << web_.requests().front().target;
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(shell_->acts().empty()) << "no sign-in window is opened to look for a session";
}

TEST_F(AccountCheck, AStoredSessionIsCheckedWithTheWebApplication) {
  store_session("session-1");
  EXPECT_FALSE(refresh_account(*cloud_).signed_in);
  EXPECT_FALSE(web_.requests_to("/api/auth/get-session").empty());
}

}  // namespace
}  // namespace vantorix::cloud
