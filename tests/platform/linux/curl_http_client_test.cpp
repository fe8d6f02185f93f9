#include "platform/linux/curl_http_client.h"

#include "support/cloud_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using test_support::CloudStandIn;

class CurlHttpClientStream : public ::testing::Test {
 protected:
  struct Received {
    // A list and not a single value, so that a test can tell whether the head handler ran exactly
    // once.
    std::vector<HttpHead> heads;
    std::string body;
    std::size_t pieces = 0;
  };

  static HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
  }

  common::Result<void> stream(HttpRequest request, Received& received,
                              std::optional<common::AppError> refuse_piece = std::nullopt) {
    // The handlers capture this function's parameters by reference, so they must not be called
    // once it has returned.
    HttpDownloadHandlers handlers;
    handlers.on_head = [&](const HttpHead& head) -> common::Result<void> {
      received.heads.push_back(head);
      return {};
    };
    handlers.on_piece = [&](std::span<const std::byte> piece) -> common::Result<void> {
      // The refusal comes before the recording, so a refused piece leaves `body` and `pieces`
      // unchanged.
      if (refuse_piece) return *refuse_piece;
      received.body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
      ++received.pieces;
      return {};
    };
    return client_->stream(request, handlers);
  }

  CloudStandIn server_;
  // Declared after the server and therefore destroyed before it. The result of `create` is
  // dereferenced unchecked, so the tests rely on it succeeding.
  std::unique_ptr<CurlHttpClient> client_ = *CurlHttpClient::create("VantorixTest/1");
};

TEST_F(CurlHttpClientStream, HandsOnABodyPastTheCallersLimitPieceByPiece) {
  const std::string body(3 * 1024 * 1024 + 7, 'v');
  server_.handle([&](const CloudStandIn::Request&) { return CloudStandIn::Answer{200, body, "video/mp4"}; });
  Received received;
  HttpRequest request = get(server_.url() + "/file");
  // This limit must not apply to a stream: all 3 × 1048576 + 7 = 3145735 bytes are expected to
  // arrive.
  request.max_body_bytes = 16;
  auto streamed = stream(request, received);
  ASSERT_TRUE(streamed) << streamed.error().display();
  ASSERT_EQ(received.heads.size(), 1u);
  EXPECT_EQ(received.heads[0].status, 200);
  EXPECT_EQ(received.heads[0].content_length, body.size());
  EXPECT_EQ(received.body, body);
  EXPECT_GT(received.pieces, 1u);
}

TEST_F(CurlHttpClientStream, GivesTheHeadOfAnEmptyOrRefusedAnswerAndStopsAtAHandlersError) {
  server_.handle([](const CloudStandIn::Request& request) {
    if (request.target == "/empty") return CloudStandIn::Answer{200, "", ""};
    if (request.target == "/chunked") return CloudStandIn::Answer{200, "abc", "", {}, {}, true};
    return CloudStandIn::Answer{404, "missing", "text/plain"};
  });
  Received empty;
  ASSERT_TRUE(stream(get(server_.url() + "/empty"), empty));
  ASSERT_EQ(empty.heads.size(), 1u);
  EXPECT_EQ(empty.heads[0].content_length, 0u);
  EXPECT_EQ(empty.pieces, 0u);

  Received chunked;
  ASSERT_TRUE(stream(get(server_.url() + "/chunked"), chunked));
  // A chunked answer announces no length, which must stay distinct from the announced length of 0
  // in the empty answer above.
  EXPECT_EQ(chunked.heads[0].content_length, std::nullopt);
  EXPECT_EQ(chunked.body, "abc");

  Received refused;
  // The body "missing" is what brings the piece handler into play. Its error must come back
  // unchanged, without the prefix that network failures carry, and the head delivered before it
  // stays recorded.
  auto stopped = stream(get(server_.url() + "/gone"), refused, common::AppError::message("stop here"));
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().display(), "stop here");
  EXPECT_EQ(refused.heads[0].status, 404);
  EXPECT_EQ(refused.heads[0].reason, "Not Found");
}

TEST_F(CurlHttpClientStream, ABrokenBodyIsANetworkError) {
  server_.handle([](const CloudStandIn::Request&) {
    CloudStandIn::Answer answer{200, std::string(100000, 'x'), "video/mp4"};
    // The server stops after 1000 of the 100000 bytes. Those 1000 still reach the handler, so a
    // caller may hold part of a body when the stream reports its error.
    answer.cut_after_bytes = 1000;
    return answer;
  });
  Received received;
  auto streamed = stream(get(server_.url() + "/file"), received);
  ASSERT_FALSE(streamed);
  EXPECT_TRUE(streamed.error().display().starts_with("Network error: ")) << streamed.error().display();
  EXPECT_EQ(received.body.size(), 1000u);
}

TEST_F(CurlHttpClientStream, ATransferThatStallsPastItsLimitFails) {
  server_.handle([](const CloudStandIn::Request&) {
    CloudStandIn::Answer answer{200, std::string(100000, 'x'), "video/mp4"};
    // The head, then not a byte of the body.
    answer.cut_after_bytes = 0;
    answer.silence_after_cut = std::chrono::seconds(5);
    return answer;
  });
  Received received;
  HttpRequest request = get(server_.url() + "/file");
  // One second lies well below the server's silence of 5 seconds, so the 4-second bound at the end
  // can tell a stall that was noticed from a connection that was merely closed.
  request.stall_limit = std::chrono::seconds(1);
  const auto started = std::chrono::steady_clock::now();
  auto streamed = stream(request, received);
  ASSERT_FALSE(streamed);
  EXPECT_TRUE(streamed.error().display().starts_with("Network error: ")) << streamed.error().display();
  EXPECT_EQ(received.body, "");
  // Failed on the stall, not on the server closing the connection at last.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST(CurlHttpClient, AsksForTheHeadAlone) {
  CloudStandIn server;
  server.handle([](const CloudStandIn::Request& request) {
    // The content type depends on the method, so the header checked below also shows which method
    // the server saw.
    return CloudStandIn::Answer{200, "", request.method == "HEAD" ? "video/webm; codecs=vp9" : "text/plain"};
  });
  auto client = *CurlHttpClient::create("VantorixTest/1");
  HttpRequest request;
  request.method = HttpMethod::Head;
  request.url = server.url() + "/file";
  auto answer = client->send(request);
  ASSERT_TRUE(answer) << answer.error().display();
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->header("content-type"), "video/webm; codecs=vp9");
  // `at` throws if no request was recorded, which fails the test instead of reading past the end.
  EXPECT_EQ(server.requests().at(0).method, "HEAD");
}

}  // namespace
}  // namespace vantorix::platform::linux
