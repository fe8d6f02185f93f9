/*
 * Pins how a typed server address turns into the stored one and when two addresses count as the
 * same server. normalize_server_url gives a cleaned address or one of two errors: one for text
 * that is no absolute address, one for an address whose scheme or host is not accepted.
 * same_server_url does less cleaning, so a difference in letter case still makes two servers.
 */
#include "cloud/server_url.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kHttpsOnly = "Use an https:// address (http:// only for localhost)";

TEST(ServerUrl, NormalisesAcceptedAddresses) {
  struct Row {
    std::string given;
    std::string stored;
  };
  // A port is dropped only where it is the scheme's default, 443 for https and 80 for http, so
  // 8443 and 3000 stay. A path stays too, without its trailing slash.
  const Row rows[] = {
      {"  HTTPS://App.Example.COM:443///  ", "https://app.example.com"},
      {"https://app.example.com/base/", "https://app.example.com/base"},
      {"https://app.example.com:8443", "https://app.example.com:8443"},
      {"http://localhost", "http://localhost"},
      {"http://localhost:3000/", "http://localhost:3000"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"HTTP://LOCALHOST:80/", "http://localhost"},
  };
  for (const Row& row : rows) {
    auto stored = normalize_server_url(row.given);
    ASSERT_TRUE(stored) << row.given << ": " << stored.error().display();
    EXPECT_EQ(*stored, row.stored) << row.given;
  }
}

TEST(ServerUrl, RefusesOtherSchemesAndPlainHttpOffTheLoopbackNames) {
  for (const char* given : {"http://app.example.com", "ftp://localhost", "ws://localhost:3000", "http://[::1]:3000",
                            "http://127.0.0.2", "file:///tmp", "javascript:alert(1)", "http://localhost.evil.com"}) {
    auto stored = normalize_server_url(given);
    ASSERT_FALSE(stored) << given;
    // Text that is no absolute address at all has the other sentence.
    if (std::string_view(given).starts_with("file:")) continue;
    EXPECT_EQ(stored.error().display(), kHttpsOnly) << given;
  }
}

TEST(ServerUrl, NamesTextThatIsNoAddressAsTyped) {
  // The error repeats the text untrimmed, so the empty string gives " is not a valid URL".
  for (const char* given : {"", "   ", " app.example.com ", "/relative", "https://"}) {
    auto stored = normalize_server_url(given);
    ASSERT_FALSE(stored) << given;
    EXPECT_EQ(stored.error().display(), std::string(given) + " is not a valid URL");
  }
}

TEST(ServerUrl, SameServerIgnoresOnlyTrailingSlashes) {
  EXPECT_TRUE(same_server_url("https://a.example", "https://a.example///"));
  EXPECT_TRUE(same_server_url("https://a.example/", "https://a.example"));
  EXPECT_FALSE(same_server_url("https://A.example", "https://a.example"));
  EXPECT_FALSE(same_server_url("https://a.example/x", "https://a.example"));
}

}  // namespace
}  // namespace vantorix::cloud
