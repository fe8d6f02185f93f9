/*
 * Checks how raw-body answers from the window are matched to the requests waiting for them in the
 * bridge. The fixture's send callback records outgoing messages, `forward` blocks a thread on each
 * request, and `respond` answers by request id. A test must wait for `window_received` before it
 * responds, since the request may not have been sent yet.
 */
#include "app/commands/local_mcp_commands.h"

#include "agents/local_mcp_state.h"
#include "common/clock.h"
#include "common/json/json.h"

#include "support/command_harness.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using test_support::CommandHarness;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The library window's answers reach the request that waits for them: the answer is the raw body,
// its request id a header.
class LocalMcpRespond : public ::testing::Test {
 protected:
  LocalMcpRespond() {
    agents::BridgeWaits waits;
    // Longer than the 5 seconds `window_received` allows, so a slow start does not use up the
    // whole wait for an answer.
    waits.answer = std::chrono::seconds(10);
    harness_.states().manage(agents::LocalMcpState::load(
        agents::LocalMcpState::Parts{home_.data_home() / "com.vantorix.desktop",
                                     [this](const json::Value& payload) -> common::Result<void> {
                                       {
                                         // The callback runs on the forwarding threads while the
                                         // test thread reads `sent_`, hence the lock; the inner
                                         // scope releases it before the notification wakes the
                                         // waiter.
                                         std::lock_guard lock(sent_mutex_);
                                         sent_.push_back(payload);
                                       }
                                       sent_changed_.notify_all();
                                       return {};
                                     },
                                     waits,
                                     {},
                                     &common::now_unix_ms}));
    // The host reports ready here, before any test forwards a message.
    EXPECT_EQ(CommandHarness::marked_text(harness_.call("local_mcp_host_ready", "{}")), "null");
  }

  agents::McpBridge& bridge() { return harness_.states().find<agents::LocalMcpState>()->bridge(); }

  // Forwards one message on its own thread; it waits for the window's answer.
  std::future<agents::McpOutcome> forward() {
    // `launch::async` is required: a deferred task would not start until `get()`, so no message
    // would be sent and `window_received` would time out.
    return std::async(std::launch::async,
                      [this] { return bridge().forward(json::Value::object(), settings::Permissions{}); });
  }

  // Whether `count` messages reached the window within the deadline.
  bool window_received(std::size_t count) {
    std::unique_lock lock(sent_mutex_);
    // The predicate is checked before sleeping, so messages that arrived earlier count, and
    // spurious wake-ups do not end the wait.
    return sent_changed_.wait_for(lock, std::chrono::seconds(5), [&] { return sent_.size() >= count; });
  }

  std::string respond(const Headers& headers, std::string body) {
    return CommandHarness::marked_text(harness_.call_raw("local_mcp_respond", headers, std::move(body)));
  }

  test_support::TemporaryHome home_;
  CommandHarness harness_{local_mcp_commands()};
  std::mutex sent_mutex_;
  std::condition_variable sent_changed_;
  std::vector<json::Value> sent_;
};

TEST_F(LocalMcpRespond, TheBodyGoesOnAsWrittenAndNullOrNothingIsNoReply) {
  auto answered = forward();
  auto silent = forward();
  auto empty = forward();
  // The three threads take ids 1 to 3 in whichever order they run; the counts below hold either way.
  ASSERT_TRUE(window_received(3));
  // A zero wait polls without blocking: delivery to the window alone must not complete the
  // request.
  ASSERT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(respond({{"x-request-id", "1"}}, R"({"jsonrpc":"2.0","id":1,"result":{"text":"\u00e9"}})"), "null");
  EXPECT_EQ(respond({{"x-request-id", "2"}}, "null"), "null");
  EXPECT_EQ(respond({{"x-request-id", "3"}}, ""), "null");

  // `get()` blocks until each request is settled. The variable names do not tell which thread got
  // which id, so the outcomes are counted: one reply and two without.
  std::vector<agents::McpOutcome> outcomes{answered.get(), silent.get(), empty.get()};
  int replies = 0;
  int none = 0;
  for (const auto& outcome : outcomes) {
    if (const auto* reply = std::get_if<agents::WrittenReply>(&outcome)) {
      ++replies;
      EXPECT_EQ(reply->json, R"({"jsonrpc":"2.0","id":1,"result":{"text":"\u00e9"}})") << "passed on as written";
    }
    if (std::holds_alternative<agents::NoReply>(outcome)) ++none;
  }
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(none, 2);
}

TEST_F(LocalMcpRespond, AnAnswerThatIsNoReplyIsRefusedAndTheRequestStillWaits) {
  auto waiting = forward();
  // Each test has a fresh fixture and this one has forwarded a single message, so the waiting
  // request has id 1.
  ASSERT_TRUE(window_received(1));
  const std::vector<std::pair<Headers, std::string>> refused = {
      {{}, "!Missing x-request-id"},
      {{{"x-request-id", "-1"}},
       "!invalid args `x-request-id` for command `local_mcp_respond`: expected an unsigned 64-bit number"},
      {{{"x-request-id", "1x"}},
       "!invalid args `x-request-id` for command `local_mcp_respond`: expected an unsigned 64-bit number"},
  };
  // The body `{}` is acceptable in itself, as the last part of the test shows, so these refusals
  // come from the header.
  for (const auto& [headers, expected] : refused) EXPECT_EQ(respond(headers, "{}"), expected);
  // All three are valid JSON, but neither an object nor a list, and the id is the right one: the
  // shape of the body alone causes the refusal.
  for (const std::string body : {"42", "\"text\"", "true"}) {
    EXPECT_EQ(respond({{"x-request-id", "1"}}, body),
              "!invalid args `response` for command `local_mcp_respond`: expected a JSON-RPC reply or a list of them")
        << body;
  }
  // The same answer sent as JSON arguments is refused, since the command reads its answer from the
  // raw body.
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("local_mcp_respond", R"({"requestId":1,"response":{}})")),
            "!Expected the answer as bytes");
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "no refusal answered it";

  // The spaces around `{}` must come through unchanged, and the request can still be answered
  // after all the refusals.
  EXPECT_EQ(respond({{"x-request-id", "1"}}, " {} "), "null");
  EXPECT_EQ(waiting.get(), agents::McpOutcome(agents::WrittenReply{" {} "}));
  EXPECT_EQ(respond({{"x-request-id", "999"}}, "{}"), "null") << "an id never issued changes nothing";
}

}  // namespace
}  // namespace vantorix::app::commands
