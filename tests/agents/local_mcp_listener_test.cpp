/*
 * Drives the local MCP listener over real loopback sockets, changing its port and switch through
 * saved settings and checking what clients receive. A ping travels from exchange_raw through the
 * listener and its bridge to the fixture's window, which answers it or, after hold_requests, keeps
 * it open. Held pings block their callers, so they run in std::async while the test thread waits
 * for the window to count them, calls answer_all and only then collects the futures. Collecting
 * first would wait for an answer that nobody has given.
 */
#include "support/headless_peers.h"
#include "support/local_mcp_fixture.h"
#include "support/raw_http.h"

#include "common/json/json.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::agents {
namespace {

namespace asio = boost::asio;
namespace json = common::json;
using namespace std::chrono_literals;
using test_support::exchange_raw;
using test_support::free_port;
using test_support::LocalMcpFixture;
using test_support::post_request;

constexpr std::string_view kPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";

std::string ping_request(std::uint16_t port, const std::string& token) {
  return post_request("/mcp",
                      "Host: 127.0.0.1:" + std::to_string(port) + "\r\nAuthorization: Bearer " + token +
                          "\r\nContent-Type: application/json\r\n",
                      kPing);
}

// Opens a connection and drops it on return, sending no bytes. The error_code overload turns a
// refused connect into false instead of an exception.
bool accepts_connections(std::uint16_t port) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  boost::system::error_code failure;
  socket.connect({asio::ip::address_v4::loopback(), port}, failure);
  return !failure;
}

// The window holds every request until the test lets them go.
void hold_requests(LocalMcpFixture& fixture) {
  // The outer optional is empty, which means no answer yet. An outer optional holding an empty
  // inner one would be a different value.
  fixture.window().set_policy([](const json::Value&) { return std::optional<std::optional<json::Value>>(); });
}

// Goes through every payload the window has received so far, including ones answered earlier,
// whose ids no longer have a waiting request. A request that arrives later stays open, so callers
// first wait for the window to count the ones they need.
void answer_all(LocalMcpFixture& fixture) {
  for (const json::Value& payload : fixture.window().received()) {
    fixture.state().bridge().respond(*payload.find("requestId")->to_u64(),
                                     fixture.window().dispatch(*payload.find("message")));
  }
}

TEST(LocalMcpListener, FollowsTheSettingsPortAndSwitch) {
  LocalMcpFixture fixture;
  fixture.host_ready();
  const std::string token = fixture.create_token();
  EXPECT_FALSE(fixture.state().status().running);

  const std::uint16_t first = fixture.enable();
  EXPECT_EQ(exchange_raw(first, ping_request(first, token)).status, 200u);
  // Moves the running listener, so the old port must stop accepting. The next check relies on this
  // port differing from the first.
  const std::uint16_t second = fixture.enable();
  EXPECT_FALSE(accepts_connections(first));
  EXPECT_EQ(exchange_raw(second, ping_request(second, token)).status, 200u);

  auto off = fixture.state().save_settings({false, second});
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->running);
  EXPECT_FALSE(accepts_connections(second));
}

TEST(LocalMcpListener, APortHeldElsewhereLeavesItStoppedWithTheReasonUntilSwitchedOff) {
  LocalMcpFixture fixture;
  asio::io_context io;
  // Port 0 lets the system pick a free port, and this constructor also binds and listens. The
  // acceptor lives until the test ends, so the port stays taken.
  asio::ip::tcp::acceptor other(io, {asio::ip::address_v4::loopback(), 0});
  const std::uint16_t held = other.local_endpoint().port();

  // A busy port does not make the save fail: the result holds a status with running false and the
  // reason.
  auto saved = fixture.state().save_settings({true, held});
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->running);
  EXPECT_EQ(saved->error, "Port " + std::to_string(held) + " is in use by another app. Choose another port.");
  EXPECT_EQ(fixture.state().status().error, saved->error);

  auto off = fixture.state().save_settings({false, held});
  ASSERT_TRUE(off);
  EXPECT_EQ(off->error, std::nullopt);

  // 1023 is one below the range, so here the save itself fails and the switched-off settings
  // stored just before remain.
  auto refused = fixture.state().save_settings({true, 1023});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Choose a port from 1024 to 65535");
  EXPECT_FALSE(fixture.state().current_settings().enabled);
}

TEST(LocalMcpListener, SavingTheSamePortKeepsTheListenerAndItsOpenRequests) {
  LocalMcpFixture fixture;
  fixture.host_ready();
  const std::string token = fixture.create_token();
  const std::uint16_t port = fixture.enable();
  hold_requests(fixture);
  auto open = std::async(std::launch::async, [&] { return exchange_raw(port, ping_request(port, token)); });
  // The ping must have reached the window before the save, or it could arrive afterwards and prove
  // nothing about open requests.
  ASSERT_TRUE(fixture.window().wait_for(1));

  auto saved = fixture.state().save_settings({true, port});
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->running);
  answer_all(fixture);
  const auto answer = open.get();
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.body, R"({"id":1,"jsonrpc":"2.0","result":{}})");
}

TEST(LocalMcpListener, RefusesTheSeventeenthRequestWithoutReadingItThenServesAgain) {
  LocalMcpFixture fixture;
  fixture.host_ready();
  const std::string token = fixture.create_token();
  const std::uint16_t port = fixture.enable();
  hold_requests(fixture);
  std::vector<std::future<test_support::RawAnswer>> held;
  for (int i = 0; i < 16; ++i) {
    held.push_back(std::async(std::launch::async, [&] { return exchange_raw(port, ping_request(port, token)); }));
  }
  // All sixteen must be held at once, or the next connection could still find a free place.
  ASSERT_TRUE(fixture.window().wait_for(16));

  // Nothing sent: the answer comes all the same.
  const auto refused = exchange_raw(port, "");
  EXPECT_EQ(refused.status, 503u);
  EXPECT_EQ(refused.body,
            R"({"error":{"code":-32603,"message":"Too many requests at once"},"id":null,"jsonrpc":"2.0"})");

  answer_all(fixture);
  for (auto& request : held) EXPECT_EQ(request.get().status, 200u);
  // Ends the holding; otherwise the pings below would wait with nobody left to answer them.
  fixture.window().set_policy({});
  // A request thread lowers the count only as it ends, just after its answer went out.
  bool is_served = false;
  for (int attempt = 0; attempt < 100 && !is_served; ++attempt) {
    is_served = exchange_raw(port, ping_request(port, token)).status == 200;
  }
  EXPECT_TRUE(is_served);
}

TEST(LocalMcpListener, SlowAndIdleClientsEndWithinTheirTimeAndOthersAreServedMeanwhile) {
  EndpointLimits limits;
  limits.socket_timeout = 300ms;
  limits.request_deadline = 1s;
  LocalMcpFixture fixture({5s, 10s}, limits);
  fixture.host_ready();
  const std::string token = fixture.create_token();
  const std::uint16_t port = fixture.enable();

  // Sends a request line without ending the head and then stays silent, so the 300ms read time-out
  // applies to it.
  auto idle = std::async(std::launch::async, [&] { return exchange_raw(port, "POST /mcp HTTP/1.1\r\n"); });
  // A client that drips a byte well within each read's time-out is still cut off by the deadline.
  auto dripping = std::async(std::launch::async, [&] {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::address_v4::loopback(), port});
    const auto started = std::chrono::steady_clock::now();
    boost::system::error_code failure;
    // Gaps of 100ms stay below the 300ms read time-out. Sending all 100 bytes would take at least
    // 10s, so finishing in under 8s shows that a write failed early. A write just after the server
    // closes may still succeed, so the loop goes on until one fails.
    for (int i = 0; i < 100 && !failure; ++i) {
      asio::write(socket, asio::buffer("X", 1), failure);
      std::this_thread::sleep_for(100ms);  // the client's own pace, not a wait for the server
    }
    return std::chrono::steady_clock::now() - started;
  });
  EXPECT_EQ(exchange_raw(port, ping_request(port, token)).status, 200u);
  EXPECT_EQ(idle.get().status, 400u);
  EXPECT_LT(dripping.get(), 8s);
}

TEST(LocalMcpListener, HeadsWithoutATokenNeverTakeThePlacesOfAgents) {
  EndpointLimits limits;
  limits.head_time_limit = 300ms;
  LocalMcpFixture fixture({5s, 10s}, limits);
  fixture.host_ready();
  const std::string token = fixture.create_token();
  const std::uint16_t port = fixture.enable();
  test_support::HeadlessPeers peers(port, 0, 40);
  // Across several rounds of the peers being cut off at their head's limit and coming back.
  const auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < 1500ms) {
    EXPECT_EQ(exchange_raw(port, ping_request(port, token), false, 5s).status, 200u);
  }
  // With 40 peers, more than 40 ended connections means some had come back after being cut off
  // while the pings were served.
  EXPECT_GT(peers.connections_ended(), 40u);

  // Sixteen agents waiting in the handler still take every place.
  hold_requests(fixture);
  // The window already counts the pings answered in the loop above, so the sixteen new ones are
  // awaited on top of that number.
  const std::size_t answered = fixture.window().received().size();
  std::vector<std::future<test_support::RawAnswer>> held;
  for (int i = 0; i < 16; ++i) {
    held.push_back(std::async(std::launch::async, [&] { return exchange_raw(port, ping_request(port, token)); }));
  }
  ASSERT_TRUE(fixture.window().wait_for(answered + 16));
  const auto refused = exchange_raw(port, ping_request(port, token));
  EXPECT_EQ(refused.status, 503u);
  EXPECT_NE(refused.body.find("Too many requests at once"), std::string::npos);
  answer_all(fixture);
  for (auto& request : held) EXPECT_EQ(request.get().status, 200u);
}

TEST(LocalMcpListener, TheOldestConnectionStillSendingItsHeadMakesRoom) {
  EndpointLimits limits;
  limits.max_waiting = 3;
  LocalMcpFixture fixture({5s, 10s}, limits);
  fixture.host_ready();
  const std::string token = fixture.create_token();
  const std::uint16_t port = fixture.enable();
  asio::io_context io;
  std::vector<asio::ip::tcp::socket> silent;
  // Connected one after another, so silent[0] is the oldest and the three fill the room.
  for (int i = 0; i < 3; ++i) {
    silent.emplace_back(io);
    silent.back().connect({asio::ip::address_v4::loopback(), port});
  }
  // Whether the server has closed the connection, waiting up to `within` for it to.
  const auto is_closed = [&](asio::ip::tcp::socket& socket, std::chrono::milliseconds within) {
    char byte;
    bool closed = false;
    socket.async_read_some(asio::buffer(&byte, 1), [&](boost::system::error_code error, std::size_t) {
      // Cancelled by the test itself below: the server had not closed it.
      closed = error && error != asio::error::operation_aborted;
    });
    // An io_context that ran out of work stays stopped until restarted. run_for returns before its
    // time is up once the read completes.
    io.restart();
    io.run_for(within);
    if (!closed) {
      boost::system::error_code ignored;  // nothing pending once the read has been answered
      // The read handler refers to locals of this call. Cancelling and running the context to its
      // end makes the handler finish before they go away.
      socket.cancel(ignored);
      io.restart();
      io.run();
    }
    return closed;
  };
  // An agent's request pushes the oldest out; once its token passes it waits no longer, so the
  // next to push someone out is the one that fills the room again.
  EXPECT_EQ(exchange_raw(port, ping_request(port, token)).status, 200u);
  EXPECT_TRUE(is_closed(silent[0], 10s));
  // silent[1] and silent[2] are still waiting, so this one makes three again and the next ping has
  // to push out silent[1].
  silent.emplace_back(io);
  silent.back().connect({asio::ip::address_v4::loopback(), port});
  EXPECT_EQ(exchange_raw(port, ping_request(port, token)).status, 200u);
  EXPECT_TRUE(is_closed(silent[1], 10s));
  EXPECT_FALSE(is_closed(silent[2], 200ms)) << "only as many as make room";
}

}  // namespace
}  // namespace vantorix::agents
