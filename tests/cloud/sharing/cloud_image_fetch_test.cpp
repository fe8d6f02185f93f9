#include "cloud/sharing/screenshots/cloud_image_fetch.h"

#include "cloud/cloud.h"
#include "platform/linux/curl_http_client.h"

#include "support/cloud_stand_in.h"

#include <gtest/gtest.h>
#include <boost/asio.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vantorix::cloud {
namespace {

using test_support::CloudStandIn;

const std::string kPngStart = "\x89PNG\r\n\x1a\n";

TEST(CloudImageSignature, KnowsPngJpegAndWebpByTheirFirstBytes) {
  // The four zero bytes are added as a counted string, since a plain literal would be cut at the
  // first of them when turned into a std::string.
  const std::string webp12 = std::string("RIFF") + std::string(4, '\0') + "WEBP";
  // Four bytes are enough for PNG and three for JPEG. The twelve bytes of a WebP start are not:
  // one more has to follow. "RIFF" alone does not decide, as the WAVE row shows.
  const std::pair<std::string, bool> rows[] = {
      {"\x89PNG", true},    {kPngStart + "rest", true},
      {"\x89PN", false},    {"\xFF\xD8\xFF", true},
      {"\xFF\xD8", false},  {webp12, false},
      {webp12 + "V", true}, {std::string("RIFF") + std::string(4, '\0') + "WAVEfmt ", false},
      {"GIF89a", false},    {"", false},
  };
  for (const auto& [bytes, is_image] : rows) EXPECT_EQ(has_image_signature(bytes), is_image) << bytes;
}

class CloudImageFetch : public ::testing::Test {
 protected:
  std::string fetch() {
    auto bytes = fetch_cloud_image(*http_, store_.url() + "/picture.png");
    // An error is marked with "!", which none of the accepted signatures starts with, so a case
    // can tell it from a picture.
    return bytes ? *bytes : "!" + bytes.error().display();
  }
  void serve(int status, std::string body) {
    store_.handle([status, body = std::move(body)](const CloudStandIn::Request&) {
      return CloudStandIn::Answer{status, body, "image/png"};
    });
  }

  CloudStandIn store_;
  std::unique_ptr<platform::linux::CurlHttpClient> http_ =
      std::move(*platform::linux::CurlHttpClient::create(std::string(kUserAgent)));
};

TEST_F(CloudImageFetch, HandsOnThePictureAsItArrivedWithoutAToken) {
  const std::string png = kPngStart + std::string(100, '\x07');
  serve(200, png);
  EXPECT_EQ(fetch(), png);
  ASSERT_EQ(store_.requests().size(), 1u);
  EXPECT_EQ(store_.requests()[0].method, "GET");
  EXPECT_EQ(store_.requests()[0].header("authorization"), "");
}

TEST_F(CloudImageFetch, RefusesAnErrorAnswerAndWhatIsNoPicture) {
  // The body starts like a proper PNG, so this refusal can come from the status alone.
  serve(404, kPngStart);
  EXPECT_EQ(fetch(), "!Vantorix storage refused the image (404)");
  serve(500, "");
  EXPECT_EQ(fetch(), "!Vantorix storage refused the image (500)");
  // serve() labels this page image/png as well, so it is the bytes that decide and not the
  // declared type.
  serve(200, "<html>AccessDenied</html>");
  EXPECT_EQ(fetch(), "!That image is not a PNG, JPEG or WebP image");
  serve(200, "");
  EXPECT_EQ(fetch(), "!That image is not a PNG, JPEG or WebP image");
}

TEST_F(CloudImageFetch, TakesFortyMebibytesAndNotOneByteMore) {
  // The fill is shortened by the signature's length, so the body is exactly at the limit, and the
  // "x" below puts it one byte over.
  std::string largest = kPngStart + std::string(kMaxCloudImageBytes - kPngStart.size(), '\0');
  serve(200, largest);
  EXPECT_EQ(fetch().size(), kMaxCloudImageBytes);
  serve(200, largest + "x");
  EXPECT_EQ(fetch(), "!That image is too large to read");
}

// A store that announces more than the limit and then sends a few bytes and waits: the fetch
// stops at the announcement instead of waiting for the rest.
TEST_F(CloudImageFetch, StopsAtAnAnnouncedLengthPastTheLimit) {
  namespace asio = boost::asio;
  asio::io_context io;
  // Port 0 lets the system pick a free port, which is read back below. The acceptor already
  // listens before the thread starts, so the client can connect at once.
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  const auto port = acceptor.local_endpoint().port();
  // Declared after the acceptor and io, so on leaving the test, even through a failed ASSERT, the
  // thread is joined before they are destroyed.
  std::jthread store([&] {
    asio::ip::tcp::socket socket(io);
    acceptor.accept(socket);
    asio::streambuf head;
    asio::read_until(socket, head, "\r\n\r\n");
    // The head announces one byte more than the limit, but just the eight bytes of the signature
    // follow.
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(kMaxCloudImageBytes + 1) +
        "\r\n\r\n" + kPngStart;
    asio::write(socket, asio::buffer(answer));
    // Holds the rest back until the client hangs up.
    char byte = 0;
    boost::system::error_code closed;
    // Takes the error code so that the client's hang-up ends the read without an exception, which
    // would end the whole program from this thread.
    socket.read_some(asio::buffer(&byte, 1), closed);
  });
  const auto started = std::chrono::steady_clock::now();
  auto bytes = fetch_cloud_image(*http_, "http://127.0.0.1:" + std::to_string(port) + "/large.png");
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error().display(), "That image is too large to read");
  // A client that waited for the announced bytes would stall, since the store sends nothing more.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(CloudImageFetch, NoAnswerIsANetworkError) {
  // Nothing listens on port 1 of the loopback address.
  auto bytes = fetch_cloud_image(*http_, "http://127.0.0.1:1/picture.png");
  ASSERT_FALSE(bytes);
  EXPECT_TRUE(bytes.error().display().starts_with("Network error: ")) << bytes.error().display();
}

}  // namespace
}  // namespace vantorix::cloud
