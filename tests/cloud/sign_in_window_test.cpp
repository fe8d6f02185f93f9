/*
 * Follows the sign-in window from the script that asks its page for a token to the reply that
 * comes back. request_window_token builds the script and TokenReply is read from JSON;
 * auth_token_ready then takes the reply, updates the account and the organisation list, hides the
 * window, announces the change and answers a request waiting in pending_window_request. The window
 * tests check what the shell has recorded so far, so the order of calls inside each one matters.
 */
#include "cloud/sign_in_window.h"

#include "cloud/account_snapshot.h"
#include "cloud_fixture.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using namespace std::chrono_literals;
using test_support::CloudFixture;

// An Untenanted scope gives a call without arguments, even with refresh set, while Personal is
// written as an org of null. The script tests for the function before calling it, so a page that
// has not defined it raises no error.
TEST(RequestWindowToken, WritesTheScopeAsJson) {
  EXPECT_EQ(request_window_token(Untenanted{}, true),
            "window.__vantorixRequestToken && window.__vantorixRequestToken()");
  EXPECT_EQ(request_window_token(Personal{}, true),
            R"(window.__vantorixRequestToken && window.__vantorixRequestToken({"org":null,"refresh":true}))");
  // An id is written as a JSON string, whatever it holds.
  EXPECT_EQ(
      request_window_token(Organization{"org_\"});alert(1);//"}, false),
      R"(window.__vantorixRequestToken && window.__vantorixRequestToken({"org":"org_\"});alert(1);//","refresh":false}))");
}

TEST(TokenReplyRecord, ReadsBothFormsAndRefusesBadShapes) {
  auto positional = json::from_text<TokenReply>(
      R"(["t","Ada",null,null,"user_abc",null,true,"org_A1",[["org_A1","A",null,null,null]]])");
  ASSERT_TRUE(positional) << positional.error().display();
  EXPECT_EQ(positional->organizations->at(0).name, "A");
  // A repeated member is refused instead of the last one winning, and tenants does not take null,
  // although other fields in the positional form above do.
  for (const char* bad : {R"({"token":"a","token":"b"})", R"({"tenants":null})", R"({"organizations":{}})",
                          R"({"organizations":["x"]})", R"({"token":5})"}) {
    EXPECT_FALSE(json::from_text<TokenReply>(bad)) << bad;
  }
  EXPECT_EQ(json::from_text<TokenReply>(R"({"token":"a","token":"b"})").error().message(), "duplicate field `token`");
}

// Each test starts with the sign-in window already in the shell. The tests about opening close it
// first, since an existing window is reused and nothing new would be recorded as opened.
class SignInWindow : public CloudFixture {
 protected:
  SignInWindow() { shell_->add_window(std::string(kSignInWindow)); }
  // A full reply for one person with one organisation, which tests then alter field by field. It
  // leaves tenants and organization_id unset, and its picture address is plain http.
  TokenReply signed_in_reply() {
    TokenReply reply;
    reply.token = "window-token";
    reply.name = "Ada";
    reply.email = "ada@example.com";
    reply.user_id = "user_abc";
    reply.image_url = "http://img.example/a.png";
    reply.organizations = std::vector<RawOrganization>{{"org_A1", "Alpha", {}, {}, {}}};
    return reply;
  }
};

TEST_F(SignInWindow, OpensAtTheVideosPageWithItsCapabilityAndScript) {
  (void)shell_->close_window(kSignInWindow);
  ASSERT_TRUE(open_sign_in_window(*cloud_, WindowVisibility::Hidden));
  const auto opened = shell_->opened().at(0);
  EXPECT_EQ(opened.url, web_.url() + "/videos");
  EXPECT_EQ(opened.title, "Sign in to Vantorix");
  EXPECT_EQ(opened.width, 480);
  EXPECT_EQ(opened.height, 720);
  EXPECT_FALSE(opened.visible);
  EXPECT_EQ(opened.init_script, sign_in_window_script());
  EXPECT_EQ(opened.capability.windows, (std::vector<std::string>{"vantorix-auth"}));
  // The page gets its capability only for addresses under the site itself, and with a single
  // permission.
  EXPECT_EQ(opened.capability.remote_urls, (std::vector<std::string>{web_.url() + "/*"}));
  EXPECT_EQ(opened.capability.permissions, (std::vector<std::string>{"allow-auth-token-ready"}));
  // Asked again, the window that exists is shown and focused, nothing more.
  ASSERT_TRUE(open_sign_in_window(*cloud_, WindowVisibility::Shown));
  EXPECT_EQ(shell_->opened().size(), 1u);
  // Only the last two acts are compared, so whatever was recorded earlier in the test has no
  // effect on the result.
  const auto acts = shell_->acts();
  EXPECT_EQ(std::vector<std::string>(acts.end() - 2, acts.end()),
            (std::vector<std::string>{"show vantorix-auth", "focus vantorix-auth"}));
}

TEST_F(SignInWindow, AWindowThatCannotBeMadeFailsWithTheShellsReason) {
  (void)shell_->close_window(kSignInWindow);
  shell_->refuse_windows();
  EXPECT_EQ(open_sign_in_window(*cloud_, WindowVisibility::Hidden).error().display(),
            "Could not open the sign-in window: the desktop refused the window");
}

TEST_F(SignInWindow, ATokenSignsInOnceHidesTheWindowAndAnnounces) {
  auth_token_ready(*cloud_, signed_in_reply(), kSignInWindow);
  const AccountState account = account_snapshot(*cloud_);
  EXPECT_TRUE(account.signed_in);
  EXPECT_EQ(account.image_url, std::nullopt) << "a picture over http is dropped";
  EXPECT_EQ(cloud_->tenant_list().lock()->organizations.size(), 1u);
  EXPECT_EQ(shell_->acts(), (std::vector<std::string>{"hide vantorix-auth"}));
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u);
  // The same reply again finds the person already signed in with the same details, so the event
  // count stays at 1 and no second hide is recorded.
  auth_token_ready(*cloud_, signed_in_reply(), kSignInWindow);
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u);
  EXPECT_EQ(shell_->acts().size(), 1u);
}

TEST_F(SignInWindow, OrganisationsWithoutATokenRebuildTheListAlone) {
  // The settings are written before the cloud object is made again, and the account is set after
  // that, because it belongs to the new object.
  write_settings(true);
  make_cloud();
  set_account_state(*cloud_, AccountState{true, "Ada", {}, {}, false, {}, {}});
  TokenReply reply = signed_in_reply();
  // An empty token signs nobody in, so the window is not hidden, yet the organisations in the
  // reply still reach the list.
  reply.token = "";
  auth_token_ready(*cloud_, reply, kSignInWindow);
  EXPECT_EQ(account_snapshot(*cloud_).name, "Ada");
  EXPECT_EQ(account_snapshot(*cloud_).organizations.size(), 1u);
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u) << "a new organisation shows while organisations are on";
  EXPECT_TRUE(shell_->acts().empty());
}

TEST_F(SignInWindow, OtherWindowsChangeNothing) {
  // This reply signs the person in when it comes from the sign-in window; here only the window's
  // name differs.
  auth_token_ready(*cloud_, signed_in_reply(), "main");
  EXPECT_FALSE(account_snapshot(*cloud_).signed_in);
  EXPECT_TRUE(shell_->events().empty());
}

TEST_F(SignInWindow, AnswersTheWaitingRequestOfItsScopeOnly) {
  // The sender is moved into the waiting request and the receiver stays here, so the test can read
  // what the request is answered with.
  auto [sender, receiver] = OneShot<TokenReply>::make();
  *cloud_->pending_window_request().lock() =
      PendingWindowRequest{Organization{"org_" + std::string(92, 'a')}, std::move(sender)};
  // The page's own first answer is for no scope: it is asked again for the waiting one.
  auth_token_ready(*cloud_, signed_in_reply(), kSignInWindow);
  EXPECT_EQ(shell_->scripts().back(), R"(window.__vantorixRequestToken && window.__vantorixRequestToken({"org":"org_)" +
                                          std::string(92, 'a') + R"(","refresh":false}))");
  // "org_" and 92 letters make 96 characters, which is accepted; with 93 letters the id has 97 and
  // is invalid, so the request goes on waiting.
  TokenReply too_long = signed_in_reply();
  too_long.tenants = true;
  too_long.organization_id = "org_" + std::string(93, 'a');
  auth_token_ready(*cloud_, too_long, kSignInWindow);
  EXPECT_TRUE(*cloud_->pending_window_request().lock()) << "an invalid id answers nothing";
  TokenReply right = too_long;
  right.organization_id = "org_" + std::string(92, 'a');
  auth_token_ready(*cloud_, right, kSignInWindow);
  EXPECT_FALSE(*cloud_->pending_window_request().lock());
  TokenReply received;
  // The deadline of one second makes a lost answer fail the test instead of blocking it for good.
  ASSERT_EQ(receiver.wait_until(std::chrono::steady_clock::now() + 1s, received), OneShot<TokenReply>::Outcome::Value);
  EXPECT_EQ(received.organization_id, right.organization_id);
}

}  // namespace
}  // namespace vantorix::cloud
