/*
 * Checks McpBridge against SentPayloads, which plays the library window by recording what the
 * bridge sends. A forward call blocks until respond brings the answer for its id, a wait runs out,
 * the send fails or shut_down ends it. Where an answer is expected, the tests therefore run
 * forward in std::async, wait for the payload and respond from the test thread. Each bridge
 * numbers its messages from 1, and its two times limit the wait for the host and the wait for the
 * answer.
 */
#include "agents/mcp_bridge.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using namespace std::chrono_literals;
using settings::AreaPermission;
using settings::Permissions;

// Takes only valid JSON, since a failed parse leaves nothing to dereference.
json::Value parsed(std::string_view text) { return *json::parse(text); }

// The window's side: the payloads it was sent, waited for by count.
struct SentPayloads {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<json::Value> payloads;
  // While false, the sender returns an error and records nothing. The tests change it only when no
  // forward is running.
  bool is_reachable = true;

  LibraryWindowSender sender() {
    // The lambda keeps a pointer to this object, which must outlive the bridge, so the tests
    // declare the window first.
    return [this](const json::Value& payload) -> common::Result<void> {
      std::lock_guard lock(mutex);
      if (!is_reachable) return common::AppError::message("no web view");
      payloads.push_back(payload);
      changed.notify_all();
      return {};
    };
  }
  // Counts from 1 over everything sent to this window, so wait_for(2) returns payloads[1]. If 30s
  // pass first, the expectation fails and an empty value comes back.
  json::Value wait_for(std::size_t count) {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, 30s, [&] { return payloads.size() >= count; }));
    return payloads.size() >= count ? payloads[count - 1] : json::Value();
  }
};

std::uint64_t id_of(const json::Value& payload) { return *payload.find("requestId")->to_u64(); }

const json::Value kPing = parsed(R"({"id":1,"jsonrpc":"2.0","method":"ping"})");

// The next message forwarded, after `sent_before` reached the window, carries `id`; an answer of
// none gives no reply.
void expect_next_request_id(McpBridge& bridge, SentPayloads& window, std::size_t sent_before, std::uint64_t id) {
  auto next = std::async(std::launch::async, [&] { return bridge.forward(kPing, Permissions{}); });
  EXPECT_EQ(id_of(window.wait_for(sent_before + 1)), id);
  bridge.respond(id, std::nullopt);
  EXPECT_EQ(next.get(), McpOutcome(NoReply{}));
}

TEST(McpBridge, SendsEachMessageWithItsIdAndPermissionsAndMatchesAnswersById) {
  SentPayloads window;
  McpBridge bridge(window.sender(), {1s, 30s});
  bridge.set_host_ready();
  Permissions library_edit = Permissions::all(AreaPermission::Read);
  library_edit.library = AreaPermission::Edit;
  auto first = std::async(std::launch::async, [&] { return bridge.forward(kPing, library_edit); });
  // Waiting here before starting the second call fixes the order of the ids: 1 for this message, 2
  // for the next.
  const json::Value sent_first = window.wait_for(1);
  auto second =
      std::async(std::launch::async, [&] { return bridge.forward(kPing, Permissions::all(AreaPermission::Read)); });
  const json::Value sent_second = window.wait_for(2);

  EXPECT_EQ(json::to_compact(sent_first),
            R"({"access":"edit","message":{"id":1,"jsonrpc":"2.0","method":"ping"},"permissions":{"bugs":"read",)"
            R"("docs":"read","editing":"read","export":"read","library":"edit","screenshots":"read","sharing":"read",)"
            R"("sops":"read"},"requestId":1})");
  EXPECT_EQ(id_of(sent_second), 2u);
  EXPECT_EQ(sent_second.find("access")->as_string(), "read");

  // Answered in the opposite order, each reaches its own request.
  bridge.respond(2, parsed(R"({"second":true})"));
  bridge.respond(1, parsed(R"({"first":true})"));
  EXPECT_EQ(first.get(), McpOutcome(parsed(R"({"first":true})")));
  EXPECT_EQ(second.get(), McpOutcome(parsed(R"({"second":true})")));
}

TEST(McpBridge, NoAnswerInTimeFailsAndALateAnswerChangesNothing) {
  SentPayloads window;
  McpBridge bridge(window.sender(), {1s, 200ms});
  bridge.set_host_ready();
  EXPECT_EQ(bridge.forward(kPing, Permissions{}),
            McpOutcome(McpFailure{"Vantorix did not answer in time. Try again."}));
  // The call for id 1 has already timed out, so nobody waits for this answer.
  bridge.respond(1, parsed("{}"));
  bridge.respond(99, parsed("{}"));  // never issued

  // The id counter went on past the timed-out request.
  expect_next_request_id(bridge, window, 1, 2);
}

TEST(McpBridge, WaitsForTheHostAndFailsWhenItStaysSilent) {
  SentPayloads window;
  McpBridge silent(window.sender(), {300ms, 30s});
  EXPECT_EQ(silent.forward(kPing, Permissions{}),
            McpOutcome(McpFailure{"Vantorix is still starting. Try again in a moment."}));
  // Nothing was sent, so the next bridge, which shares this window, still delivers payload number
  // 1.
  EXPECT_TRUE(window.payloads.empty());

  McpBridge starting(window.sender(), {30s, 30s});
  auto early = std::async(std::launch::async, [&] { return starting.forward(kPing, Permissions{}); });
  // Still blocked after 200ms of its 30s host wait; set_host_ready is what lets the message go
  // out.
  EXPECT_EQ(early.wait_for(200ms), std::future_status::timeout);
  starting.set_host_ready();
  starting.respond(id_of(window.wait_for(1)), parsed(R"({"late":"but answered"})"));
  EXPECT_EQ(early.get(), McpOutcome(parsed(R"({"late":"but answered"})")));
}

TEST(McpBridge, AnUnreachableWindowFailsAndStillUsesUpItsId) {
  SentPayloads window;
  McpBridge bridge(window.sender(), {1s, 30s});
  bridge.set_host_ready();
  window.is_reachable = false;
  EXPECT_EQ(bridge.forward(kPing, Permissions{}),
            McpOutcome(McpFailure{"Vantorix could not reach its library window. Reopen Vantorix and try again."}));
  window.is_reachable = true;
  // The failed send recorded no payload, hence 0, but it used up id 1, so the next message carries
  // 2.
  expect_next_request_id(bridge, window, 0, 2);
}

TEST(McpBridge, ShuttingDownEndsEveryWaitAtOnce) {
  SentPayloads window;
  // Waits of 60s are far longer than the 10s allowed below, so ending in time has to come from
  // shut_down.
  McpBridge bridge(window.sender(), {60s, 60s});
  auto before_host = std::async(std::launch::async, [&] { return bridge.forward(kPing, Permissions{}); });
  EXPECT_EQ(before_host.wait_for(100ms), std::future_status::timeout);
  bridge.shut_down();
  EXPECT_EQ(before_host.wait_for(10s), std::future_status::ready);

  McpBridge answering(window.sender(), {60s, 60s});
  answering.set_host_ready();
  auto waiting = std::async(std::launch::async, [&] { return answering.forward(kPing, Permissions{}); });
  // Once the payload is out, the call is past the host wait, so shut_down meets it waiting for its
  // answer.
  window.wait_for(1);
  answering.shut_down();
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), McpOutcome(McpFailure{"Vantorix did not answer in time. Try again."}));
}

}  // namespace
}  // namespace vantorix::agents
