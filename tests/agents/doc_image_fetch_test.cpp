#include "agents/doc_image_fetch.h"

#include "platform/fake/fake_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

using platform::HttpPeer;
using platform::HttpResponse;

HttpResponse image(std::string body = "\x89PNG-bytes") {
  return {200, std::move(body), {{"Content-Type", "image/png"}}};
}
HttpResponse redirect(std::string location) { return {302, "", {{"Location", std::move(location)}}}; }

std::string fetched(platform::fake::FakeHttpClient& http, std::string_view url) {
  auto bytes = fetch_article_image(http, url);
  return bytes ? *bytes : "!" + bytes.error().display();
}

TEST(ArticleImageLink, TakesHttpsLinksToPublicHostNamesOnly) {
  const std::vector<std::string> refused = {
      "",
      "images.example.com/a.png",
      "http://images.example.com/a.png",
      "ftp://images.example.com/a.png",
      "https://ada@images.example.com/a.png",
      "https://:secret@images.example.com/a.png",
      "https://localhost/a.png",
      "https://localhost./a.png",
      "https://127.0.0.1/a.png",
      "https://2130706433/a.png",
      "https://0x7f.1/a.png",
      "https://[::1]/a.png",
      "https://printer.local/a.png",
      "https://Printer.LOCAL/a.png",
      "https://printer.local./a.png",
      "https://app.localhost/a.png",
      "https://metadata.google.internal/a.png",
  };
  platform::fake::FakeHttpClient http;
  for (const std::string& url : refused) EXPECT_EQ(fetched(http, url), "!Not an image link from Vantorix") << url;
  EXPECT_TRUE(http.requests().empty());

  http.queue(image());
  EXPECT_EQ(fetched(http, "https://Images.Example.com:8443/a.png?x=1"), "\x89PNG-bytes");
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].url, "https://images.example.com:8443/a.png?x=1");
  EXPECT_TRUE(http.requests()[0].headers.empty()) << "no authorisation and no cookie";
}

// A public name may still lead inward: the address the request reached decides, before it is sent.
TEST(ArticleImageLink, RefusesAnInwardPeerUnlessTheClientPinnedIt) {
  const struct {
    HttpPeer peer;
    std::string expected;
  } rows[] = {
      {{"127.0.0.1", 443, false}, "!Not an image link from Vantorix"},
      {{"10.1.2.3", 443, false}, "!Not an image link from Vantorix"},
      {{"169.254.169.254", 443, false}, "!Not an image link from Vantorix"},
      {{"::ffff:192.168.0.1", 443, false}, "!Not an image link from Vantorix"},
      {{"fd00::5", 443, false}, "!Not an image link from Vantorix"},
      {{"127.0.0.1", 443, true}, "\x89PNG-bytes"},
      {{"93.184.215.14", 443, false}, "\x89PNG-bytes"},
  };
  for (const auto& row : rows) {
    platform::fake::FakeHttpClient http;
    http.reach(row.peer);
    http.queue(image());
    EXPECT_EQ(fetched(http, "https://images.example.com/a.png"), row.expected) << row.peer.address;
  }
}

// Each hop is a new link: read against the one it came from, and judged again before it is fetched.
TEST(ArticleImageLink, FollowsRedirectsJudgingEachTarget) {
  const struct {
    std::string location;
    std::string fetched_second;
  } followed[] = {
      {"https://cdn.example.com/b.png", "https://cdn.example.com/b.png"},
      {"//cdn.example.com/b.png", "https://cdn.example.com/b.png"},
      {"/other/b.png", "https://images.example.com:8443/other/b.png"},
      {"b.png?v=2", "https://images.example.com:8443/articles/b.png?v=2"},
      {"../b.png", "https://images.example.com:8443/b.png"},
  };
  for (const auto& row : followed) {
    platform::fake::FakeHttpClient http;
    http.queue(redirect(row.location));
    http.queue(image());
    EXPECT_EQ(fetched(http, "https://images.example.com:8443/articles/a.png"), "\x89PNG-bytes") << row.location;
    ASSERT_EQ(http.requests().size(), 2u) << row.location;
    EXPECT_EQ(http.requests()[1].url, row.fetched_second);
  }
  for (const std::string location : {"http://cdn.example.com/b.png", "https://localhost/b.png",
                                     "https://10.0.0.8/b.png", "https://cache.internal/b.png"}) {
    platform::fake::FakeHttpClient http;
    http.queue(redirect(location));
    http.queue(image());
    EXPECT_EQ(fetched(http, "https://images.example.com/a.png"), "!Not an image link from Vantorix") << location;
    EXPECT_EQ(http.requests().size(), 1u) << "the refused target is never asked: " << location;
  }

  platform::fake::FakeHttpClient endless;
  for (int hop = 0; hop < 7; ++hop) endless.queue(redirect("/again"));
  EXPECT_EQ(fetched(endless, "https://images.example.com/a.png"), "!The image could not be downloaded");
  EXPECT_EQ(endless.requests().size(), 6u) << "the link and five redirects";

  platform::fake::FakeHttpClient nowhere;
  nowhere.queue(HttpResponse{302, "", {}});
  EXPECT_EQ(fetched(nowhere, "https://images.example.com/a.png"), "!The image could not be downloaded");
}

}  // namespace
}  // namespace vantorix::agents
