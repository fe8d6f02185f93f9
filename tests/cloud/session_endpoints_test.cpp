#include "cloud/session_endpoints.h"

#include "cloud_fixture.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using namespace std::chrono_literals;
using test_support::CloudFixture;
using test_support::CloudStandIn;

class SessionEndpoints : public CloudFixture {
 protected:
  void answer(CloudStandIn::Answer answer) {
    // Captured by copy, because the handler runs after this function has returned and its
    // parameter is gone.
    web_.handle([answer](const CloudStandIn::Request&) { return answer; });
  }
};

TEST_F(SessionEndpoints, TheProbeFindsSessionModeOnlyInItsOneAnswer) {
  struct Row {
    int status;
    std::string body;
    bool session_mode;
  };
  // Session mode needs status 200, a readable JSON object and the exact text "better-auth". The
  // array, the trailing " x" and the other letter case each break one of these conditions.
  const Row rows[] = {{200, R"({"auth":"better-auth"})", true},  {204, "", false},
                      {200, R"({"auth":null})", false},          {200, R"(["better-auth"])", false},
                      {500, R"({"auth":"better-auth"})", false}, {200, R"({"auth":"better-auth"} x)", false},
                      {200, R"({"auth":"Better-Auth"})", false}};
  for (const Row& row : rows) {
    // A new cloud for each row, or the answer remembered from the row before would be returned.
    make_cloud();
    answer({row.status, row.body});
    EXPECT_EQ(probe_web_features(*cloud_), row.session_mode) << row.status << " " << row.body;
    // The answer stays for the address: the server is not asked again.
    answer({200, R"({"auth":"better-auth"})"});
    EXPECT_EQ(probe_web_features(*cloud_), row.session_mode);
  }
  // Seven rows probe twice each, and the server sees seven requests, not fourteen.
  EXPECT_EQ(web_.requests_to("/api/features").size(), std::size(rows));
}

TEST_F(SessionEndpoints, NoAnswerAtAllIsNotRemembered) {
  test_support::write_file_text(data_.path() / "settings.json",
                                R"({"webUrl":"http://127.0.0.1:9/","convexUrl":"http://127.0.0.1:9"})");
  make_cloud();
  EXPECT_FALSE(probe_web_features(*cloud_));
  // A 500 above is remembered as "no session mode", but a failed connection leaves the slot empty,
  // so a later probe can still find the server.
  EXPECT_FALSE(*cloud_->features_probe().lock());
}

TEST_F(SessionEndpoints, SetActiveWordsItsRefusals) {
  for (int status : {403, 404, 500}) {
    answer({status, R"({"message":"nope"})"});
    // For these statuses a fixed sentence replaces the server's own "nope".
    EXPECT_EQ(set_active_organization(cloud_->http(), web_.url() + "//", "s", "org_A1").error().display(),
              "You are no longer a member of that organization");
  }
  answer({400, R"({"message":"Session expired"})"});
  EXPECT_EQ(set_active_organization(cloud_->http(), web_.url(), "s", std::nullopt).error().display(),
            "Session expired");
  // An empty message still counts as a message, so the error text is empty and the status wording
  // is not used. That wording is for a body without a readable message, as in the 502 case next.
  answer({400, R"({"message":""})"});
  EXPECT_EQ(set_active_organization(cloud_->http(), web_.url(), "s", std::nullopt).error().display(), "");
  answer({502, "<html></html>", "text/html"});
  EXPECT_EQ(set_active_organization(cloud_->http(), web_.url(), "s", std::nullopt).error().display(),
            "Vantorix refused the sign-in (502 Bad Gateway)");
  // Exactly one "/" between the web address and "api", however many the address ends with.
  for (const auto& request : web_.requests()) EXPECT_EQ(request.target, "/api/auth/organization/set-active");
}

TEST_F(SessionEndpoints, TheTokenExchangeTellsRefusalsFromFailures) {
  const std::string url = web_.url();
  auto exchange = [&] { return exchange_session_token(cloud_->http(), url, "s"); };
  answer({200, R"({"token":"abc"})"});
  EXPECT_EQ(std::get<std::string>(exchange()), "abc");
  // Readable JSON without a usable token means there is no session, just like a 401. A body that
  // is not JSON, or a 503, is an error instead, so a caller can tell a refusal from a passing
  // failure.
  for (const char* body : {R"({"token":""})", R"({"token":null})", R"({"other":1})", "[1]"}) {
    answer({200, body});
    EXPECT_TRUE(std::holds_alternative<NoSession>(exchange())) << body;
  }
  answer({401, "{}"});
  EXPECT_TRUE(std::holds_alternative<NoSession>(exchange()));
  answer({200, "<html>sign in</html>", "text/html"});
  EXPECT_EQ(std::get<common::AppError>(exchange()).display(), "Vantorix returned an unreadable token");
  answer({503, R"({"message":"Down for maintenance"})"});
  EXPECT_EQ(std::get<common::AppError>(exchange()).display(), "Down for maintenance");
}

TEST_F(SessionEndpoints, ASilentServerGivesUpWithANetworkError) {
  // The probe's own 8 s limit: a server that answers later counts as no answer.
  answer({200, R"({"auth":"better-auth"})", "application/json", 9s});
  EXPECT_FALSE(probe_web_features(*cloud_));
  // The late reply would have said session mode, so false and an empty slot show that it was not
  // used.
  EXPECT_FALSE(*cloud_->features_probe().lock());
}

}  // namespace
}  // namespace vantorix::cloud
