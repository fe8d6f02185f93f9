/*
 * Checks the sign-in through the user's browser, from the PKCE values to the stored session.
 * Signing in opens a page whose address carries a local port, a state and a challenge; the test
 * then plays the browser and calls back on that port. An accepted callback leads to an exchange
 * with the web application, and the outcome arrives as an account event or a sign-in error event.
 * That part runs in the background, so the tests wait for events before looking at the results.
 * Other tests end an attempt early, by sign-out, a newer sign-in or the clock, and check that its
 * port closes.
 */
#include "cloud/browser_sign_in.h"

#include "cloud/account_commands.h"
#include "cloud/account_snapshot.h"
#include "cloud/callback_listener.h"
#include "cloud/pkce.h"
#include "cloud_fixture.h"
#include "platform/form_encoding.h"
#include "platform/url.h"
#include "support/raw_http.h"

#include <openssl/sha.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

namespace vantorix::cloud {
namespace {

using namespace std::chrono_literals;
using test_support::CloudFixture;
using test_support::CloudStandIn;
using test_support::exchange_raw;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

TEST(Pkce, ValuesHaveTheirLengthsAlphabetAndChallenge) {
  // Without padding, n bytes take 4n/3 characters rounded up: 32 bytes give 42.67, so 43, which is
  // also the length of a SHA-256 challenge.
  const std::pair<std::size_t, std::size_t> lengths[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {32, 43}};
  for (const auto& [bytes, characters] : lengths) {
    EXPECT_EQ(base64url_no_pad(std::vector<unsigned char>(bytes, 0xFB)).size(), characters) << bytes;
  }
  // The 16 bits split into 111110, 111111 and 1111 padded to 111100, which are 62, 63 and 60 in
  // the alphabet: `-`, `_` and `8`. The first two are where the URL form differs from plain
  // base64.
  EXPECT_EQ(base64url_no_pad(std::vector<unsigned char>{0xFB, 0xFF}), "-_8");
  const Pkce pkce = *make_pkce();
  EXPECT_EQ(pkce.code_verifier.size(), 64u);
  EXPECT_EQ(pkce.state.size(), 32u);
  EXPECT_EQ(pkce.code_challenge.size(), 43u);
  for (const std::string* text : {&pkce.code_verifier, &pkce.state, &pkce.code_challenge}) {
    EXPECT_EQ(text->find_first_not_of(kAlphabet), std::string::npos) << *text;
  }
  // The challenge is the digest of the verifier's text, the 64 characters themselves, because that
  // text is what the exchange later sends.
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(pkce.code_verifier.data()), pkce.code_verifier.size(), digest);
  EXPECT_EQ(pkce.code_challenge, base64url_no_pad(digest));
  // A second call must give a different state, or a callback meant for one attempt could match
  // another.
  EXPECT_NE(make_pkce()->state, pkce.state);
}

// The request line must be a GET for exactly `/callback`, so a trailing slash is refused. When
// `state` is repeated, the last one counts, as the second and third rows show.
TEST(CallbackCode, AcceptsOnlyTheCallbackWithItsStateAndAGoodCode) {
  const std::string state = "S0m3-State_of_32_characters_long";
  const std::string code(40, 'c');
  const std::string good = "/callback?code=" + code + "&state=" + state;
  struct Row {
    std::string request;
    bool accepted;
  };
  // The values are decoded before they are compared: `%53` stands for `S`, so that row matches the
  // state. Codes of 16 and 40 characters pass while 15 and 201 fail, and a `.` is refused even at
  // a good length. Truncated and empty requests are refused too.
  const Row rows[] = {
      {"GET " + good + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
      {"GET /callback?state=wrong&code=" + code + "&state=" + state + " HTTP/1.1\r\n", true},
      {"GET /callback?state=" + state + "&code=" + code + "&state=wrong HTTP/1.1\r\n", false},
      {"GET /callback?code=" + code +
           "&state=" + platform::form_encode("S0m3-State_of_32_characters_long").replace(0, 1, "%53") + " HTTP/1.1\r\n",
       true},
      {"GET /callback?code=" + code + " HTTP/1.1\r\n", false},
      {"POST " + good + " HTTP/1.1\r\n", false},
      {"GET /callback/?code=" + code + "&state=" + state + " HTTP/1.1\r\n", false},
      {"GET /favicon.ico HTTP/1.1\r\n", false},
      {"GET /callback?code=" + std::string(15, 'c') + "&state=" + state + " HTTP/1.1\r\n", false},
      {"GET /callback?code=" + std::string(201, 'c') + "&state=" + state + " HTTP/1.1\r\n", false},
      {"GET /callback?code=" + std::string(16, 'c') + "&state=" + state + " HTTP/1.1\r\n", true},
      {"GET /callback?code=" + std::string(39, 'c') + ".&state=" + state + " HTTP/1.1\r\n", false},
      {"GET", false},
      {"", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(callback_code(row.request, state).has_value(), row.accepted) << row.request.substr(0, 90);
  }
}

TEST(CallbackResponse, SendsThePagesWithTheirExactLengths) {
  const std::string accepted = callback_response(true);
  EXPECT_TRUE(
      accepted.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 399\r\n"
                           "Cache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n"));
  // The 4 is the blank line's `\r\n\r\n`, so what remains is the body, which must match the
  // Content-Length sent. A page edited without its length would be cut short or leave the browser
  // waiting.
  EXPECT_EQ(accepted.size() - accepted.find("\r\n\r\n") - 4, 399u);
  const std::string refused = callback_response(false);
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 400 Bad Request\r\n"));
  EXPECT_EQ(refused.size() - refused.find("\r\n\r\n") - 4, 280u);
  EXPECT_NE(refused.find("Content-Length: 280\r\n"), std::string::npos);
}

// Sign-ins against a web application that offers sessions. The handler reads exchange_answer_ at
// the time of the request, so a test can change it between attempts. Paths it does not know,
// sign-out among them, get a 401.
class BrowserSignIn : public CloudFixture {
 protected:
  BrowserSignIn() {
    web_.handle([this](const CloudStandIn::Request& request) -> CloudStandIn::Answer {
      if (request.target == "/api/features") return session_features();
      if (request.target == "/api/auth/desktop/exchange") return exchange_answer_;
      if (request.target == "/api/auth/get-session") {
        return {200, R"({"session":{},"user":{"id":"user_abc","name":"Ada","email":"ada@example.com"}})"};
      }
      return {401, "{}"};
    });
  }
  // The browser's address, once the sign-in opened it.
  platform::Url browser_address() {
    // Gives the newest address opened. A test with two sign-ins must therefore read the first
    // before it starts the second.
    EXPECT_TRUE(shell_->wait_for([&] { return !shell_->browser().empty(); }));
    return *platform::parse_url(shell_->browser().back());
  }
  std::map<std::string, std::string> query_of(const platform::Url& url) {
    std::map<std::string, std::string> pairs;
    // A repeated name keeps its last value, and looking up a missing name in the map gives an
    // empty string.
    for (auto& [name, value] : platform::form_decode(url.query.value_or(""))) pairs[name] = value;
    return pairs;
  }
  test_support::RawAnswer call_back(const platform::Url& address, const std::string& code, const std::string& state) {
    // The port comes from the address itself, so the callback reaches the listener of that very
    // attempt.
    const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address)["port"]));
    return exchange_raw(port,
                        "GET /callback?code=" + code + "&state=" + state + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  std::uint16_t port_of(const platform::Url& address) {
    return static_cast<std::uint16_t>(std::stoi(query_of(address)["port"]));
  }
  // A connection to the listener that sends nothing and stays open.
  boost::asio::ip::tcp::socket silent_connection(std::uint16_t port) {
    boost::asio::ip::tcp::socket socket(io_);
    socket.connect({boost::asio::ip::address_v4::loopback(), port});
    return socket;
  }
  // When the port first refused a connection, looked at every 10 ms for up to 5 s.
  std::chrono::steady_clock::time_point closed_at(std::uint16_t port) {
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < 5s) {
      boost::asio::ip::tcp::socket probe(io_);
      boost::system::error_code refused;
      probe.connect({boost::asio::ip::address_v4::loopback(), port}, refused);
      if (refused) return std::chrono::steady_clock::now();
      std::this_thread::sleep_for(10ms);  // the pace of looking, not a wait for the listener
    }
    return std::chrono::steady_clock::time_point::max();
  }
  // Looks into the secret store directly, so the answer does not depend on what the cloud state
  // believes.
  bool stored() const { return secrets_->raw("com.vantorix.desktop.session", session_account()).has_value(); }

  CloudStandIn::Answer exchange_answer_{200, R"({"token":"session-new","user":{"id":"user_abc"}})"};
  boost::asio::io_context io_;
};

TEST_F(BrowserSignIn, OpensTheSignInPageAndStoresTheSessionFromTheCallback) {
  // The saved address ends in a slash. The page must still open at `/desktop/sign-in` with a
  // single slash, and the session must be stored under the account name without it.
  test_support::write_file_text(data_.path() / "settings.json",
                                R"({"webUrl":")" + web_.url() + R"(/","convexUrl":")" + backend_.url() + R"("})");
  make_cloud();
  ASSERT_TRUE(sign_in(*cloud_));
  const platform::Url address = browser_address();
  EXPECT_EQ(address.path, "/desktop/sign-in");
  // The order of the parameters is checked on the raw text, because query_of() sorts them by name.
  const std::string raw = shell_->browser().back();
  const std::string query = raw.substr(raw.find('?') + 1);
  EXPECT_TRUE(query.starts_with("port=")) << query;
  EXPECT_NE(query.find("&state="), std::string::npos);
  EXPECT_LT(query.find("&state="), query.find("&code_challenge="));
  EXPECT_LT(query.find("&code_challenge="), query.find("&code_challenge_method=S256&device="));
  EXPECT_EQ(query_of(address)["device"], computer_name());
  EXPECT_EQ(cloud_->sign_in_attempt(), 1u);

  const auto answer = call_back(address, std::string(40, 'c'), query_of(address)["state"]);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_NE(answer.body.find("You're signed in"), std::string::npos);
  // The page answered with 200 says nothing about the exchange, so the event is what shows that
  // the session has been stored.
  ASSERT_TRUE(shell_->wait_for([&] { return shell_->count_of(kAccountEvent) == 1; }));
  EXPECT_EQ(secrets_->raw("com.vantorix.desktop.session", session_account()), "session-new");
  const auto exchange = web_.requests_to("/api/auth/desktop/exchange").at(0);
  EXPECT_NE(exchange.body.find(R"("code":")" + std::string(40, 'c') + R"(")"), std::string::npos);
  // The verifier went only to the exchange, and it matches the challenge the browser saw.
  const std::string verifier = exchange.body.substr(exchange.body.find("codeVerifier") + 15, 64);
  EXPECT_EQ(code_challenge(verifier), query_of(address)["code_challenge"]);
  EXPECT_EQ(raw.find(verifier), std::string::npos);
  EXPECT_TRUE(account_snapshot(*cloud_).signed_in);
}

// A wrong state, a code that is too short and a request for another path each get the 400 page,
// and the listener stays open. The good callback that follows must still succeed, with no error
// event for the earlier ones.
TEST_F(BrowserSignIn, RefusedCallbacksKeepItWaiting) {
  ASSERT_TRUE(sign_in(*cloud_));
  const platform::Url address = browser_address();
  const std::string state = query_of(address)["state"];
  EXPECT_EQ(call_back(address, std::string(40, 'c'), "wrong").status, 400u);
  EXPECT_EQ(call_back(address, std::string(15, 'c'), state).status, 400u);
  const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address)["port"]));
  const auto icon = exchange_raw(port, "GET /favicon.ico HTTP/1.1\r\n\r\n");
  EXPECT_EQ(icon.status, 400u);
  EXPECT_NE(icon.header_lines.find("Content-Length: 280"), std::string::npos);
  EXPECT_EQ(call_back(address, std::string(40, 'c'), state).status, 200u);
  ASSERT_TRUE(shell_->wait_for([&] { return shell_->count_of(kAccountEvent) == 1; }));
  EXPECT_EQ(shell_->count_of(kSignInErrorEvent), 0u);
}

TEST_F(BrowserSignIn, ASilentConnectionDoesNotHoldUpTheCallback) {
  ASSERT_TRUE(sign_in(*cloud_));
  const platform::Url address = browser_address();
  // Opened before the callback, so a listener that served one connection at a time would be stuck
  // on this one first.
  auto silent = silent_connection(port_of(address));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call_back(address, std::string(40, 'c'), query_of(address)["state"]).status, 200u);
  // Well inside the silent connection's own 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  ASSERT_TRUE(shell_->wait_for([&] { return shell_->count_of(kAccountEvent) == 1; }));
}

// Both ways of ending an attempt are tried while a silent connection is open, since a listener
// that waited for its connections to finish would keep the port longer.
TEST_F(BrowserSignIn, AnEndedAttemptClosesItsPortWithinASecondWhateverIsOpen) {
  struct Row {
    std::string name;
    std::function<void()> end_attempt;
  };
  const Row rows[] = {
      {"sign-out of a stored session", [&] { perform_sign_out(*cloud_); }},
      {"a newer sign-in", [&] { ASSERT_TRUE(sign_in(*cloud_)); }},
  };
  for (const Row& row : rows) {
    // Planted again for every row, because the first row's sign-out removes it.
    store_session("session-old");
    // The list of opened pages grows from row to row, so the wait compares against its size before
    // this sign-in.
    const std::size_t opened = shell_->browser().size();
    ASSERT_TRUE(sign_in(*cloud_));
    ASSERT_TRUE(shell_->wait_for([&] { return shell_->browser().size() == opened + 1; }));
    const std::uint16_t port = port_of(*platform::parse_url(shell_->browser().back()));
    // Stays in scope until the end of the row, so it is still open while closed_at() watches the
    // port.
    auto silent = silent_connection(port);
    const auto ended = std::chrono::steady_clock::now();
    row.end_attempt();
    EXPECT_LT(closed_at(port) - ended, 1s) << row.name;
  }
  // The newest sign-in still waits; it ends with the test's sign-out.
  store_session("session-old");
  perform_sign_out(*cloud_);
  EXPECT_EQ(shell_->count_of(kSignInErrorEvent), 0u);
}

TEST_F(BrowserSignIn, ASecondSignInEndsTheFirstSilently) {
  ASSERT_TRUE(sign_in(*cloud_));
  const platform::Url first = browser_address();
  ASSERT_TRUE(sign_in(*cloud_));
  ASSERT_TRUE(shell_->wait_for([&] { return shell_->browser().size() == 2; }));
  const platform::Url second = *platform::parse_url(shell_->browser().back());
  // The first listener notices within its pause and lets its port go.
  const auto port = static_cast<std::uint16_t>(std::stoi(query_of(first)["port"]));
  // An empty reply means that nobody answered on the first port any more; a listener still waiting
  // would have sent its 400 page.
  ASSERT_TRUE(shell_->wait_for([&] { return exchange_raw(port, "GET / HTTP/1.1\r\n\r\n", false, 2s).bytes.empty(); }));
  EXPECT_EQ(call_back(second, std::string(40, 'c'), query_of(second)["state"]).status, 200u);
  ASSERT_TRUE(shell_->wait_for([&] { return shell_->count_of(kAccountEvent) == 1; }));
  // The replaced attempt must not report an error, which the user would see while the newer
  // sign-in is still going on.
  EXPECT_EQ(shell_->count_of(kSignInErrorEvent), 0u);
}

TEST_F(BrowserSignIn, GivesUpAfter600SecondsAwake) {
  ASSERT_TRUE(sign_in(*cloud_));
  // Called for its wait alone: the browser has been opened before the clock moves.
  browser_address();
  // The wait notes its start when its thread runs, which a loaded machine may delay: the clock
  // moves past the limit until the wait has seen it.
  bool ended = false;
  // The limit is passed on the manual clock, so no real ten minutes go by. An advance made before
  // the wait noted its start does not count towards it, hence the repeats; 300 tries of 100 ms
  // bound the test to about 30 s.
  for (int tries = 0; tries < 300 && !ended; ++tries) {
    clock_->advance(601s);
    ended = shell_->wait_for([&] { return shell_->count_of(kSignInErrorEvent) == 1; }, 100ms);
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(shell_->events().back().second, R"("Sign-in timed out. Choose Sign in to try again.")");
}

// Covers an empty token, an exchange the web application refuses with its own message, and a
// secret store that fails with status 2. The browser gets its 200 page in all three, as the
// callback itself was good; the failure reaches the user through the error event.
TEST_F(BrowserSignIn, AFailedExchangeOrStoreReportsAndKeepsNothing) {
  struct Row {
    CloudStandIn::Answer exchange;
    int store_status;
    std::string payload;
  };
  // The last payload contains `)"`, which would end a plain raw string early, so it is written
  // with the delimiter `j`.
  const Row rows[] = {
      {{200, R"({"token":"","user":{"id":"u"}})"}, 0, R"("Vantorix returned an empty sign-in")"},
      {{400, R"({"message":"Code used"})"}, 0, R"("Code used")"},
      {{200, R"({"token":"s","user":{"id":"u"}})"},
       2,
       R"j("Could not save the Vantorix session in the system keyring (2)")j"},
  };
  for (const Row& row : rows) {
    exchange_answer_ = row.exchange;
    secrets_->fail_stores(row.store_status);
    // Events and opened pages add up over the rows, so each row waits for one more than it found.
    const std::size_t errors = shell_->count_of(kSignInErrorEvent);
    const std::size_t opened_before = shell_->browser().size();
    ASSERT_TRUE(sign_in(*cloud_));
    ASSERT_TRUE(shell_->wait_for([&] { return shell_->browser().size() == opened_before + 1; }));
    const platform::Url opened = *platform::parse_url(shell_->browser().back());
    EXPECT_EQ(call_back(opened, std::string(40, 'c'), query_of(opened)["state"]).status, 200u);
    ASSERT_TRUE(shell_->wait_for([&] { return shell_->count_of(kSignInErrorEvent) == errors + 1; }));
    EXPECT_EQ(shell_->events().back().second, row.payload);
    EXPECT_FALSE(stored());
    EXPECT_FALSE(account_snapshot(*cloud_).signed_in);
  }
}

TEST_F(BrowserSignIn, SigningOutOfAStoredSessionEndsAWaitingSignIn) {
  store_session("session-old");
  ASSERT_TRUE(sign_in(*cloud_));
  const platform::Url address = browser_address();
  perform_sign_out(*cloud_);
  EXPECT_FALSE(stored());
  EXPECT_EQ(web_.requests_to("/api/auth/sign-out").at(0).header("authorization"), "Bearer session-old");
  const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address)["port"]));
  ASSERT_TRUE(shell_->wait_for([&] { return exchange_raw(port, "GET / HTTP/1.1\r\n\r\n", false, 2s).bytes.empty(); }));
  EXPECT_EQ(shell_->count_of(kSignInErrorEvent), 0u);
}

// When the features probe finds nothing, the sign-in falls back to a window of the application
// itself. No browser opens and no attempt is counted, so there is no listener to end.
TEST_F(BrowserSignIn, WithoutSessionsTheSignInWindowIsShownAndAsked) {
  web_.handle([](const CloudStandIn::Request&) { return CloudStandIn::Answer{404, "{}"}; });
  ASSERT_TRUE(sign_in(*cloud_));
  EXPECT_EQ(shell_->acts(), (std::vector<std::string>{"create shown vantorix-auth"}));
  // The script tests for the function before calling it, so a page that has not defined it raises
  // no error.
  EXPECT_EQ(shell_->scripts(),
            (std::vector<std::string>{"window.__vantorixRequestToken && window.__vantorixRequestToken()"}));
  EXPECT_TRUE(shell_->browser().empty());
  EXPECT_EQ(cloud_->sign_in_attempt(), 0u);
}

TEST_F(BrowserSignIn, ABrowserThatWillNotOpenFailsTheCommand) {
  shell_->refuse_browser();
  EXPECT_EQ(sign_in(*cloud_).error().display(), "Could not open the browser: no browser");
  // The attempt is counted before the browser is asked to open, so the number stays at 1 although
  // the command failed.
  EXPECT_EQ(cloud_->sign_in_attempt(), 1u);
}

}  // namespace
}  // namespace vantorix::cloud
