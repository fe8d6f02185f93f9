/*
 * Follows a stored session through the web application's get-session reply into the account state,
 * and a sign-in code into a new session token. The refresh has three outcomes here: a readable
 * reply replaces the account, a clear "no session" deletes the stored secret and signs out, and a
 * failure or unreadable reply leaves both alone. The secret has to be stored before the refresh
 * runs, which the fixture's constructor does. The reply reader is also called directly for the
 * forms it accepts.
 */
#include "cloud/session_refresh.h"

#include "cloud/account_snapshot.h"
#include "cloud_fixture.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using test_support::CloudFixture;
using test_support::CloudStandIn;

constexpr std::string_view kSession =
    R"({"session":{"activeOrganizationId":"org_A1"},"user":{"id":"user_abc","email":"","name":"","image":"https://img.example/a.png"}})";

class SessionRefresh : public CloudFixture {
 protected:
  SessionRefresh() { store_session("session-1"); }
  // Only get-session gives the reply under test. The token endpoint answers 401 and other paths,
  // set-active among them, answer an empty object with status 200.
  void get_session_answers(int status, std::string body) {
    web_.handle([status, body](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/auth/get-session") return {status, body};
      if (request.target == "/api/auth/convex/token") return {401, "{}"};
      return {200, "{}"};
    });
  }
  void sign_in() { set_account_state(*cloud_, AccountState{true, "Ada", {}, {}, false, {}, {}}); }
  // Asks the secret store itself, so a deletion shows whatever the cloud holds in memory.
  bool session_stored() const { return secrets_->raw("com.vantorix.desktop.session", session_account()).has_value(); }
};

TEST_F(SessionRefresh, ReadsTheAccountAndMovesTheSessionHomeWhenOrganisationsAreOff) {
  get_session_answers(200, std::string(kSession));
  const AccountState account = refresh_from_session(*cloud_);
  EXPECT_TRUE(account.signed_in);
  // kSession has both name and email empty, and they are treated differently: an empty name counts
  // as missing, an empty email stays an empty string.
  EXPECT_EQ(account.name, std::nullopt);
  EXPECT_EQ(account.email, "");
  EXPECT_EQ(account.image_url, "https://img.example/a.png");
  EXPECT_EQ(web_.requests_to("/api/auth/get-session").at(0).header("authorization"), "Bearer session-1");
  // The reply says the session is in org_A1 while organisations are off, so the refresh posts a
  // null organisation to move it back, and then records none as active.
  const auto moves = web_.requests_to("/api/auth/organization/set-active");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].body, R"({"organizationId":null})");
  EXPECT_EQ(session_active_org_snapshot(*cloud_), std::nullopt);
  EXPECT_EQ(cloud_->tenant_list().lock()->user_id, "user_abc");
}

TEST_F(SessionRefresh, WithOrganisationsOnRecordsTheSessionsOrganisation) {
  write_settings(true);
  make_cloud();
  get_session_answers(200, std::string(kSession));
  refresh_from_session(*cloud_);
  // The same reply with organisations on is taken as it is: no move is sent and org_A1 becomes the
  // active organisation.
  EXPECT_TRUE(web_.requests_to("/api/auth/organization/set-active").empty());
  EXPECT_EQ(session_active_org_snapshot(*cloud_), "org_A1");
}

TEST_F(SessionRefresh, NoSessionAtTheWebApplicationForgetsTheStoredOne) {
  for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{{200, "null"}, {401, "{}"}}) {
    // The round before deleted the secret and signed out, so both are set up again.
    store_session("session-1");
    sign_in();
    get_session_answers(status, body);
    EXPECT_FALSE(refresh_from_session(*cloud_).signed_in) << status;
    EXPECT_FALSE(session_stored());
  }
  // One event per round. Storing the session and signing in add none.
  EXPECT_EQ(shell_->count_of(kAccountEvent), 2u);
}

TEST_F(SessionRefresh, FailuresAndUnreadableRepliesChangeNothing) {
  // Besides the 500, each row breaks the reply in one way: a missing or null part, a repeated key,
  // an id of the wrong type, or no JSON at all. A missing emailVerified is fine, as kSession
  // shows, but a null one makes the reply unreadable.
  const std::pair<int, std::string> rows[] = {
      {500, R"({"message":"down"})"},
      {200, R"({"user":{"id":"user_abc"}})"},
      {200, R"({"session":null,"user":{"id":"user_abc"}})"},
      {200, R"({"session":{},"user":null})"},
      {200, R"({"session":{},"user":{"id":"user_abc","emailVerified":null}})"},
      {200, R"({"session":{},"session":{},"user":{"id":"user_abc"}})"},
      {200, R"({"session":{},"user":{"id":7}})"},
      {200, "<html>"},
  };
  // Signed in once for all rows, so a row that changed the account would fail here and not be
  // hidden by a fresh sign-in.
  sign_in();
  for (const auto& [status, body] : rows) {
    get_session_answers(status, body);
    EXPECT_TRUE(refresh_from_session(*cloud_).signed_in) << body;
    EXPECT_TRUE(session_stored()) << body;
  }
  EXPECT_TRUE(shell_->events().empty());
}

TEST(ReadGetSession, AcceptsTheArrayFormAndAMissingVerifiedFlag) {
  // In the array form the values go by position, and the third one of the user is the name. The
  // verified flag is left out at the end and reads as false.
  auto read = read_get_session_json(R"([{"activeOrganizationId":null},["user_abc",null,"Ada",null]])");
  ASSERT_TRUE(read) << read.error().display();
  ASSERT_TRUE(*read);
  EXPECT_EQ((*read)->user.name, "Ada");
  EXPECT_FALSE((*read)->user.email_verified);
  // The read succeeds but holds no session: the result is good and the optional inside it is
  // empty. Spaces around null are accepted.
  EXPECT_FALSE(*read_get_session_json(" null "));
}

class CodeExchange : public CloudFixture {
 protected:
  common::Result<std::string> exchange(int status, std::string body) {
    web_.handle([status, body](const CloudStandIn::Request&) { return CloudStandIn::Answer{status, body}; });
    // The address ends with a slash here, while the request target checked below must still have a
    // single one before "api".
    return exchange_sign_in_code(cloud_->http(), web_.url() + "/", "code-123", "verifier-456");
  }
};

TEST_F(CodeExchange, SendsTheCodeAndVerifierWithoutASession) {
  EXPECT_EQ(*exchange(200, R"({"token":"session-9","user":{"id":"user_abc"}})"), "session-9");
  const auto request = web_.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/auth/desktop/exchange");
  EXPECT_EQ(request.body, R"({"code":"code-123","codeVerifier":"verifier-456"})");
  // There is no session yet at this point of a sign-in, so no bearer token may go out with the
  // code.
  EXPECT_EQ(request.header("authorization"), "");
}

TEST_F(CodeExchange, WordsEachBadReply) {
  // A refusal uses the server's message, even an empty one, and otherwise the status. A 200 needs
  // both a token and a user, with no repeated key and no text after the object. An empty token is
  // readable and so gets its own sentence.
  const std::tuple<int, std::string, std::string> rows[] = {
      {400, R"({"message":"Code expired"})", "Code expired"},
      {400, R"({"message":""})", ""},
      {502, "<html>", "Vantorix refused the sign-in (502 Bad Gateway)"},
      {401, "{}", "Vantorix refused the sign-in (401 Unauthorized)"},
      {200, R"({"token":"s"})", "Vantorix returned an unreadable sign-in"},
      {200, R"({"token":"s","user":{"id":"u"}} extra)", "Vantorix returned an unreadable sign-in"},
      {200, R"({"token":"s","token":"t","user":{"id":"u"}})", "Vantorix returned an unreadable sign-in"},
      {200, R"({"token":"","user":{"id":"u"}})", "Vantorix returned an empty sign-in"},
  };
  for (const auto& [status, body, text] : rows) EXPECT_EQ(exchange(status, body).error().display(), text) << body;
}

}  // namespace
}  // namespace vantorix::cloud
