/*
 * Follows an image download from the link to the socket. The link check is tested alone, then
 * fetch_doc_image against a fake client that replays a queued answer and records what was asked of
 * it, then the judgement of single addresses. The last test joins these on a real libcurl client
 * and a local server, where a connection to this computer must fail although the server is there
 * to answer.
 */
#include "agents/doc_image_fetch.h"

#include "cloud/cloud.h"
#include "platform/fake/fake_http_client.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/public_address.h"

#include "support/cloud_stand_in.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::agents {
namespace {

using platform::HttpHeader;
using platform::HttpResponse;
using test_support::CloudStandIn;

TEST(DocImageLink, TakesOnlyHttpsLinksToDottedPublicNames) {
  const std::pair<std::string, bool> rows[] = {
      {"https://images.example.com/a.png?sig=1", true},
      {"https://cdn.storage.example/x", true},
      {"http://images.example.com/a.png", false},
      {"https://user@images.example.com/a.png", false},
      {"https://user:pw@images.example.com/a.png", false},
      {"https://localhost/a.png", false},
      {"https://127.0.0.1/a.png", false},
      {"https://127.1/a.png", false},
      {"https://[::1]/a.png", false},
      {"https://printer.local/a.png", false},
      {"https://PRINTER.LOCAL/a.png", false},
      {"https://app.localhost/a.png", false},
      {"https://metadata.google.internal/a", false},
      {"not a link", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& [url, accepted] : rows) EXPECT_EQ(check_doc_image_url(url).has_value(), accepted) << url;
}

class DocImageFetch : public ::testing::Test {
 protected:
  // Queues the one answer, then gives the body, or "!" and the error's text, so that a single
  // comparison covers both outcomes. No body used here begins with "!".
  std::string fetch(HttpResponse answer) {
    http_.queue(std::move(answer));
    auto bytes = fetch_doc_image(http_, "https://images.example.com/a.png");
    return bytes ? *bytes : "!" + bytes.error().display();
  }
  static HttpResponse image(std::string type, std::string body, long status = 200) {
    return HttpResponse{status, std::move(body), {HttpHeader{"content-type", std::move(type)}}};
  }
  platform::fake::FakeHttpClient http_;
};

TEST_F(DocImageFetch, AsksForPublicPeersWithoutCredentialsAndReturnsTheBodyUnchanged) {
  // A parameter after the type is allowed, and the body's first byte is not valid UTF-8, so it
  // must pass through as bytes and not as text.
  EXPECT_EQ(fetch(image("image/png; charset=binary", "\x89PNG-bytes")), "\x89PNG-bytes");
  const auto requests = http_.requests();
  ASSERT_EQ(requests.size(), 1u);
  // Checks just what the request asks for; that the curl client holds to it is tested at the end.
  EXPECT_EQ(requests[0].peers, platform::PeerAddresses::PublicOnly);
  EXPECT_TRUE(requests[0].headers.empty());
  // The limit travels with the request, so the client knows it while it receives the body.
  EXPECT_EQ(requests[0].max_body_bytes, kMaxDocImageBytes);
}

TEST_F(DocImageFetch, RefusesErrorsOtherTypesAndEmptyOrOversizedBodies) {
  // Type and body are fine here, so the status alone causes the refusal.
  EXPECT_EQ(fetch(image("image/png", "x", 404)), "!The image could not be downloaded");
  // The type is matched in lower case only.
  EXPECT_EQ(fetch(image("Image/PNG", "x")), "!That link is not an image");
  EXPECT_EQ(fetch(image("text/html", "<html>")), "!That link is not an image");
  EXPECT_EQ(fetch(HttpResponse{200, "x", {}}), "!That link is not an image");
  // A control character after a known type is not cut off or ignored.
  EXPECT_EQ(fetch(image("image/png\x01", "x")), "!That link is not an image");
  EXPECT_EQ(fetch(image("image/png", "")), "!The image is empty");
  // The last field decides before the body does: with an empty body and this flag set, the answer
  // is "too large" and not "empty".
  EXPECT_EQ(fetch(HttpResponse{200, "", {HttpHeader{"content-type", "image/png"}}, true}), "!The image is too large");
}

TEST_F(DocImageFetch, SendsNothingForALinkItRefuses) {
  auto refused = fetch_doc_image(http_, "https://localhost/a.png");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Not an image link from Vantorix");
  // The link is judged before the client is used.
  EXPECT_TRUE(http_.requests().empty());
}

sockaddr_storage address_of(const char* text) {
  sockaddr_storage storage{};
  // inet_pton returns 1 only for text of the family asked for, so the family follows from which
  // attempt succeeds. Text of neither kind would leave the family at zero.
  if (inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in&>(storage).sin_addr) == 1) {
    storage.ss_family = AF_INET;
  } else if (inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr) == 1) {
    storage.ss_family = AF_INET6;
  }
  return storage;
}

TEST(PublicAddress, KnowsTheInternetFromThisComputersNetworks) {
  const std::pair<const char*, bool> rows[] = {
      {"93.184.216.34", true},
      {"8.8.8.8", true},
      {"127.0.0.1", false},
      {"127.255.0.9", false},
      {"10.1.2.3", false},
      {"172.16.0.1", false},
      {"172.31.255.255", false},
      {"172.32.0.1", true},
      {"192.168.1.1", false},
      {"169.254.169.254", false},
      {"100.64.0.1", false},
      {"0.0.0.0", false},
      {"224.0.0.1", false},
      {"255.255.255.255", false},
      {"2606:4700::1111", true},
      {"::1", false},
      {"::", false},
      {"fe80::1", false},
      {"fd00::1", false},
      {"::ffff:127.0.0.1", false},
      {"::ffff:8.8.8.8", true},
      {"2001:db8::1", false},
  };
  for (const auto& [text, is_public] : rows) {
    const auto storage = address_of(text);
    EXPECT_EQ(platform::linux::is_public_address(reinterpret_cast<const sockaddr&>(storage)), is_public) << text;
  }
}

// The address check runs on the socket libcurl connects, so a name that resolves to this
// computer reaches nothing there; only the test's own resolve entries may.
TEST(PublicPeers, RefuseAConnectionToThisComputerUnlessTheTestResolvedTheName) {
  CloudStandIn server;
  server.handle([](const CloudStandIn::Request&) { return CloudStandIn::Answer{200, "fine", "image/png"}; });
  const auto port = std::to_string(server.port());
  auto plain = std::move(*platform::linux::CurlHttpClient::create(std::string(cloud::kUserAgent)));
  platform::HttpRequest request;
  request.url = server.url() + "/a.png";
  request.peers = platform::PeerAddresses::PublicOnly;
  auto refused = plain->send(request);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Network error: the address 127.0.0.1 is not on the public internet");
  // The refusal comes before any request is sent, not after an answer.
  EXPECT_TRUE(server.requests().empty());
  request.peers = platform::PeerAddresses::Any;
  // The same request succeeds with the restriction lifted, which shows that the address and not
  // the server caused the refusal.
  EXPECT_EQ(plain->send(request)->status, 200);

  // The entry has libcurl's form of name, port and address, and applies to that port alone, so it
  // must carry the server's own.
  auto resolving = std::move(*platform::linux::CurlHttpClient::create(std::string(cloud::kUserAgent),
                                                                      {"images.example.test:" + port + ":127.0.0.1"}));
  request.url = "http://images.example.test:" + port + "/a.png";
  request.peers = platform::PeerAddresses::PublicOnly;
  auto reached = resolving->send(request);
  ASSERT_TRUE(reached) << reached.error().display();
  EXPECT_EQ(reached->body, "fine");
}

}  // namespace
}  // namespace vantorix::agents
