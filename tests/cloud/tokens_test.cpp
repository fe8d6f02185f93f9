/*
 * Runs access_token_for_tenant and active_tenant_token along both ways of getting a token. The
 * reply to /api/features picks the way: SessionTokens answers it with session_features(), so a
 * stored session is exchanged at /api/auth/convex/token, while WindowTokens answers 404 and the
 * token comes from the hidden sign-in window. There a PlayedPage thread answers the request that
 * the test's own thread is blocked on, so it must be alive before the call. Replies usually carry
 * a running number, which shows whether a token came from the cache or was asked for anew, and
 * tests move clock_ forward instead of sleeping.
 */
#include "cloud/tokens.h"

#include "cloud/account_snapshot.h"
#include "cloud/save_settings.h"
#include "cloud/sign_in_window.h"
#include "cloud_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace vantorix::cloud {
namespace {

using namespace std::chrono_literals;
using test_support::CloudFixture;
using test_support::CloudStandIn;

// Upper limit for a page's answer. An answered request returns as soon as the reply arrives, so
// only a failing run waits this long.
constexpr auto kWindowWait = 20s;

// The hidden window's page: once the window exists, answers each request placed for it with the
// reply that `answer` makes for its scope, as auth_token_ready from "vantorix-auth".
class PlayedPage {
 public:
  // The thread keeps a reference to `cloud`, and `answer` runs on that thread, so the cloud and
  // whatever `answer` captures by reference must outlive the page. Tests therefore declare their
  // counters before it.
  PlayedPage(const Cloud& cloud, std::function<TokenReply(const TenantScope&)> answer)
      : thread_([&cloud, answer = std::move(answer), this](std::stop_token stop) {
          while (!stop.stop_requested()) {
            std::optional<TenantScope> scope;
            {
              // The scope is copied and the guard dropped at the end of this block, so the lock is
              // not held while `answer` and auth_token_ready run.
              auto pending = cloud.pending_window_request().lock();
              if (*pending) scope = (*pending)->scope;
            }
            // A page answers from its window only: the request is placed just before the window opens.
            if (scope && cloud.shell().window_exists(kSignInWindow)) {
              // Counted before the reply is handed over, so a caller woken by that reply already
              // finds it included in answered().
              ++answered_;
              auth_token_ready(cloud, answer(*scope), kSignInWindow);
            }
            std::this_thread::sleep_for(2ms);
          }
        }) {}
  int answered() const { return answered_; }

 private:
  // Must stay declared before thread_: the thread uses the counter from its start, and on
  // destruction the jthread is stopped and joined before the counter goes away.
  std::atomic<int> answered_ = 0;
  std::jthread thread_;
};

// Builds a reply without an error. Organization{"org_A1"} gives tenants = true and that id, while
// Untenanted gives tenants = false.
TokenReply reply_for(const TenantScope& scope, std::string token) {
  TokenReply reply;
  reply.token = std::move(token);
  reply.user_id = "user_abc";
  reply.tenants = !std::holds_alternative<Untenanted>(scope);
  if (const std::string* id = scope_organization(scope)) reply.organization_id = *id;
  return reply;
}

// Serves a site that exchanges sessions for tokens. The number in "access-N" grows with each
// granted exchange, so "access-2" proves that a second exchange took place.
class SessionTokens : public CloudFixture {
 protected:
  SessionTokens() {
    store_session("session-1");
    // The handler reads the members through `this` at each request, so a test can set
    // refuses_session_ after construction and the next exchange is refused.
    web_.handle([this](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/convex/token") {
        if (refuses_session_) return {401, "{}"};
        return {200, R"({"token":"access-)" + std::to_string(++exchanges_) + R"("})"};
      }
      if (request.target == "/api/auth/organization/set-active") return {200, "{}"};
      return {404, "{}"};
    });
  }
  // Atomic, as is the flag below, because the handler may run on another thread than the test
  // body.
  std::atomic<int> exchanges_ = 0;
  std::atomic<bool> refuses_session_ = false;
};

// Pins the edge of the lifetime: at 599 s the first token is returned again, and one second later,
// at 600 s, a new exchange is made.
TEST_F(SessionTokens, ReuseATokenFor599SecondsOfTimeAwake) {
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "access-1");
  clock_->advance(599s);
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "access-1");
  EXPECT_EQ(web_.requests_to("/api/auth/convex/token").size(), 1u);
  clock_->advance(1s);
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "access-2");
  // The session's organisation already was the wanted one (none): no set-active at all.
  EXPECT_TRUE(web_.requests_to("/api/auth/organization/set-active").empty());
  // Three token requests over 600 s share one probe, so its answer outlives the token.
  EXPECT_EQ(web_.requests_to("/api/features").size(), 1u);
  const auto exchange = web_.requests_to("/api/auth/convex/token").back();
  EXPECT_EQ(exchange.method, "GET");
  EXPECT_EQ(exchange.header("authorization"), "Bearer session-1");
}

TEST_F(SessionTokens, EachSwitchOfOrganisationMovesTheSessionAndExchangesAgain) {
  cloud_->token_cache_stale() = false;  // no organisation refresh in the way
  const TenantScope organization = Organization{"org_A1"};
  EXPECT_EQ(*access_token_for_tenant(*cloud_, organization, kWindowWait), "access-1");
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Personal{}, kWindowWait), "access-2");
  // The organisation's token is fresh, but the session now sits in the personal space.
  EXPECT_EQ(*access_token_for_tenant(*cloud_, organization, kWindowWait), "access-3");
  const auto moves = web_.requests_to("/api/auth/organization/set-active");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].body, R"({"organizationId":"org_A1"})");
  // The personal space is asked for with an explicit null, not by leaving the field out.
  EXPECT_EQ(moves[1].body, R"({"organizationId":null})");
  EXPECT_EQ(moves[2].body, R"({"organizationId":"org_A1"})");
  EXPECT_EQ(moves[0].header("content-type"), "application/json");
}

// One 401 from the exchange has to undo the whole sign-in: the stored session, the account state
// and the trust in cached tokens.
TEST_F(SessionTokens, ARefusedSessionIsForgottenAndSignsTheAccountOut) {
  // The account starts as signed in, so that signed_in being false afterwards can only come from
  // the refusal.
  set_account_state(*cloud_, AccountState{true, "Ada", "ada@example.com", std::nullopt, false, {}, std::nullopt});
  refuses_session_ = true;
  auto token = access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().display(), "Your Vantorix session ended. Sign in again.");
  EXPECT_EQ(secrets_->raw("com.vantorix.desktop.session", session_account()), std::nullopt);
  EXPECT_FALSE(account_snapshot(*cloud_).signed_in);
  // Listeners hear of the sign-out exactly once.
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u);
  EXPECT_TRUE(cloud_->token_cache_stale());
}

TEST_F(SessionTokens, AnEmptyTokenCountsAsARefusedSession) {
  // Replaces the fixture's handler, so it has to answer the probe too; without session_features()
  // the request would not go through the session exchange. The status is 200, so only the empty
  // text marks the refusal.
  web_.handle([](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
    if (request.target == "/api/features") return session_features();
    return {200, R"({"token":""})"};
  });
  EXPECT_EQ(access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait).error().display(),
            "Your Vantorix session ended. Sign in again.");
  // The stored session is removed, just as after a 401.
  EXPECT_EQ(secrets_->item_count(), 0u);
}

// Without a session the call fails before any exchange or set-active is sent, and no window is
// needed to find that out.
TEST_F(SessionTokens, NoStoredSessionAsksNothingBeyondTheProbe) {
  secrets_->remove("com.vantorix.desktop.session", session_account());
  EXPECT_EQ(access_token_for_tenant(*cloud_, Personal{}, kWindowWait).error().display(), "Sign in to Vantorix first");
  ASSERT_EQ(web_.requests().size(), 1u);
  EXPECT_EQ(web_.requests()[0].target, "/api/features");
}

TEST_F(SessionTokens, AStoredSessionThatIsNotTextCountsAsNone) {
  // These two bytes are not valid UTF-8. The entry is ignored but stays in the store, unlike a
  // session that the server refused.
  secrets_->plant("com.vantorix.desktop.session", session_account(), "\xff\xfe");
  EXPECT_EQ(access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait).error().display(), "Sign in to Vantorix first");
  EXPECT_EQ(secrets_->raw("com.vantorix.desktop.session", session_account()), "\xff\xfe");
}

// Answers 404 to every request, the features probe included, which leaves the window as the only
// source of tokens.
class WindowTokens : public CloudFixture {
 protected:
  WindowTokens() {
    web_.handle([](const CloudStandIn::Request&) { return CloudStandIn::Answer{404, "{}"}; });
  }
};

// Pins the edge of the shorter lifetime of window tokens: reused at 29 s, asked for again at 30 s.
TEST_F(WindowTokens, OpenTheWindowHiddenAndReuseItsTokenFor29Seconds) {
  int issued = 0;
  PlayedPage page(*cloud_,
                  [&](const TenantScope& scope) { return reply_for(scope, "window-" + std::to_string(++issued)); });
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "window-1");
  // The answer signed the account in, which hides the window again.
  EXPECT_EQ(shell_->acts(), (std::vector<std::string>{"create hidden vantorix-auth", "hide vantorix-auth"}));
  // A window opened just now asks by itself; the requester sent it nothing.
  EXPECT_TRUE(shell_->scripts().empty());
  clock_->advance(29s);
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "window-1");
  clock_->advance(1s);
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "window-2");
  // By the second request the window exists, so it is asked by script. One entry in the list also
  // shows that the reuse at 29 s sent nothing.
  EXPECT_EQ(shell_->scripts(), (std::vector<std::string>{std::string(kRequestTokenScript)}));
}

TEST_F(WindowTokens, AWindowThatNeverAnswersLeavesTheCallerSignedOutAndTheWindowOpen) {
  // No page is playing, so the full wait runs out; 100 ms keeps the test short.
  auto token = access_token_for_tenant(*cloud_, Personal{}, 100ms);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(shell_->window_exists(kSignInWindow));
  EXPECT_EQ(shell_->acts(), (std::vector<std::string>{"create hidden vantorix-auth"}));
}

// A known error code has its own sentence, other error text is quoted after a prefix, and a reply
// with neither error nor usable token means signed out, whether the token is empty or absent.
TEST_F(WindowTokens, ThePagesErrorsBecomeSentences) {
  struct Row {
    std::optional<std::string> error;
    std::optional<std::string> token;
    std::string text;
  };
  const Row rows[] = {{"not-a-member", std::nullopt, "You are no longer a member of that organization"},
                      {"Clerk is down", std::nullopt, "Vantorix sign-in failed: Clerk is down"},
                      {std::nullopt, "", "Sign in to Vantorix first"},
                      {std::nullopt, std::nullopt, "Sign in to Vantorix first"}};
  for (const Row& row : rows) {
    // The page lives for one row: its thread is joined at the end of the loop body, so it cannot
    // answer the next row's request.
    PlayedPage page(*cloud_, [&](const TenantScope& scope) {
      TokenReply reply = reply_for(scope, "");
      reply.token = row.token;
      reply.error = row.error;
      return reply;
    });
    cloud_->token_cache_stale() = true;
    EXPECT_EQ(access_token_for_tenant(*cloud_, Organization{"org_A1"}, kWindowWait).error().display(), row.text);
  }
}

TEST_F(WindowTokens, AfterARefreshMarkTheNextScopedRequestAsksAgainWithRefresh) {
  // With the window already there, the first request also goes out as a script.
  shell_->add_window(std::string(kSignInWindow));
  int issued = 0;
  PlayedPage page(*cloud_, [&](const TenantScope& scope) { return reply_for(scope, "w" + std::to_string(++issued)); });
  cloud_->token_cache_stale() = false;
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Personal{}, kWindowWait), "w1");
  // Personal and Untenanted have separate cache entries, so "w1" is not handed out here.
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "w2");
  cloud_->token_cache_stale() = true;
  // Untenanted leaves the mark in place and may reuse its entry.
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait), "w2");
  EXPECT_TRUE(cloud_->token_cache_stale());
  // "w1" is still within its lifetime, as the clock has not moved, yet the mark forces a new
  // request. That request clears the mark.
  EXPECT_EQ(*access_token_for_tenant(*cloud_, Personal{}, kWindowWait), "w3");
  EXPECT_FALSE(cloud_->token_cache_stale());
  EXPECT_EQ(shell_->scripts().back(),
            R"(window.__vantorixRequestToken && window.__vantorixRequestToken({"org":null,"refresh":true}))");
}

TEST_F(WindowTokens, SavingSettingsWhileARequestHoldsTheLockOnlyMarksTokensStale) {
  PlayedPage page(*cloud_, [](const TenantScope& scope) { return reply_for(scope, "kept"); });
  ASSERT_TRUE(access_token_for_tenant(*cloud_, Untenanted{}, kWindowWait));
  cloud_->token_cache_stale() = false;
  {
    // This thread holds the token lock itself, so save_settings would never return if it waited
    // for it. It leaves the cached entry in place and sets the mark instead.
    auto held = cloud_->token_lock().lock();
    settings::Settings changed = cloud_settings_snapshot(*cloud_);
    changed.organizations = true;
    ASSERT_TRUE(save_settings(*cloud_, changed));
    EXPECT_EQ(cloud_->token_cache().size(), 1u);
    EXPECT_TRUE(cloud_->token_cache_stale());
  }
  settings::Settings back = cloud_settings_snapshot(*cloud_);
  back.organizations = false;
  // The guard was released with the block above, so this save can take the lock and empties the
  // cache.
  ASSERT_TRUE(save_settings(*cloud_, back));
  auto held = cloud_->token_lock().lock();
  EXPECT_TRUE(cloud_->token_cache().empty());
}

TEST_F(WindowTokens, ActiveTokenGivesUpAfterTheScopeChangedThreeTimes) {
  write_settings(true);
  // Rebuilds cloud_ with the organisations switch on. The page has to be created after this,
  // because it keeps a reference to *cloud_.
  make_cloud();
  web_.handle([](const CloudStandIn::Request&) { return CloudStandIn::Answer{404, "{}"}; });
  // Each answer comes after the organisations switch flipped: the scope is never the same twice.
  PlayedPage page(*cloud_, [this](const TenantScope& scope) {
    // The switch starts on, so the three attempts are asked with on, off, on and come back to off,
    // on, off. The guard is released when this lambda returns, before the reply is delivered.
    auto settings = cloud_->connection_settings().lock();
    settings->organizations = !settings->organizations;
    clock_->advance(30s);  // no attempt finds the token of an earlier one still fresh
    return reply_for(scope, "t");
  });
  auto token = active_tenant_token(*cloud_, kWindowWait);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().display(), "Sign in to Vantorix first");
  // Three answers and no fourth: the function stops retrying and reports the caller as signed out,
  // although each reply carried a token.
  EXPECT_EQ(page.answered(), 3);
}

}  // namespace
}  // namespace vantorix::cloud
