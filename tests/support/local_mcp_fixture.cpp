/*
 * Runs a LocalMcpState against a library window played by the test. The state's sender passes each
 * payload to PlayedLibraryWindow::receive(), which records it, wakes waiting tests and may answer
 * through the state's own bridge on the same call. A test can replace the default answers with a
 * policy, or keep the window silent and answer later itself.
 */
#include "support/local_mcp_fixture.h"

#include "common/clock.h"
#include "common/json/json.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <gtest/gtest.h>

namespace vantorix::test_support {

namespace json = common::json;

// The acceptor closes on return, so the port is only known to have been free and is not reserved
// for the caller.
std::uint16_t free_port() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
  return acceptor.local_endpoint().port();
}

std::optional<json::Value> PlayedLibraryWindow::dispatch(const json::Value& message) const {
  const json::Value* id = message.find("id");
  if (id == nullptr) return std::nullopt;
  const json::Value* method = message.find("method");
  // Methods not handled below, ping among them, keep this empty object as their result.
  json::Value result = json::Value::object();
  if (method != nullptr && method->is_string() && method->as_string() == "tools/list") {
    json::Value tools = json::Value::array();
    for (const std::string& name : offered_tools) {
      json::Value tool = json::Value::object();
      tool.set("name", name);
      tools.push_back(std::move(tool));
    }
    result.set("tools", std::move(tools));
  } else if (method != nullptr && method->is_string() && method->as_string() == "tools/call") {
    const json::Value* params = message.find("params");
    result.set("called", params != nullptr ? *params : json::Value());
  }
  json::Value reply = json::Value::object();
  reply.set("id", *id);
  reply.set("jsonrpc", "2.0");
  reply.set("result", std::move(result));
  return reply;
}

// The payload must hold "message" (for the default answer) and a numeric "requestId" (for a
// reply), as both are dereferenced unchecked.
void PlayedLibraryWindow::receive(const json::Value& payload, McpBridge& bridge) {
  Policy policy;
  {
    std::lock_guard lock(mutex_);
    received_.push_back(payload);
    // Copied so that the policy runs outside the lock and may itself call received() or
    // set_policy() without a deadlock.
    policy = policy_;
  }
  changed_.notify_all();
  // The outer level says whether to respond at all, the inner one whether there is a reply to
  // give. A message without an id therefore still reaches respond(), with an empty inner value,
  // while a silent policy leaves the outer one empty.
  std::optional<std::optional<json::Value>> answer;
  if (policy) {
    answer = policy(payload);
  } else {
    answer = dispatch(*payload.find("message"));
  }
  if (answer) bridge.respond(*payload.find("requestId")->to_u64(), std::move(*answer));
}

std::optional<std::vector<json::Value>> PlayedLibraryWindow::wait_for(std::size_t count) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before waiting, so payloads that came earlier count, and the list
  // returned may be longer than asked for.
  if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return received_.size() >= count; }))
    return std::nullopt;
  return received_;
}

std::vector<json::Value> PlayedLibraryWindow::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

// Takes effect from the next payload; an empty policy brings the default answers back.
void PlayedLibraryWindow::set_policy(Policy policy) {
  std::lock_guard lock(mutex_);
  policy_ = std::move(policy);
}

namespace {

// The state reaches its own bridge through `state`, set once it exists.
LocalMcpState make_state(const std::filesystem::path& folder, PlayedLibraryWindow& window, LocalMcpState*& state,
                         BridgeWaits waits, EndpointLimits limits) {
  return LocalMcpState::load(
      LocalMcpState::Parts{folder,
                           [&window, &state](const json::Value& payload) -> common::Result<void> {
                             window.receive(payload, state->bridge());
                             return {};
                           },
                           waits, limits, &common::now_unix_ms});
}

}  // namespace

// The sender keeps references to window_ and self_, so both must be declared before state_: they
// are then initialised first and destroyed last. self_ is still null while the state loads, so no
// payload may be sent until the body has set it.
LocalMcpFixture::LocalMcpFixture(BridgeWaits waits, EndpointLimits limits)
    : state_(make_state(folder_.path(), window_, self_, waits, limits)) {
  self_ = &state_;
}

std::uint16_t LocalMcpFixture::enable() {
  const std::uint16_t port = free_port();
  auto saved = state_.save_settings({true, port});
  // A failed expectation marks the test as failed but does not stop it; the port is returned
  // either way.
  EXPECT_TRUE(saved && saved->running) << (saved ? saved->error.value_or("") : saved.error().display());
  return port;
}

std::string LocalMcpFixture::create_token(const std::string& permissions_json) {
  std::optional<settings::Permissions> permissions;
  // The text must parse as permissions, since the result is dereferenced unchecked.
  if (!permissions_json.empty()) permissions = *json::from_text<settings::Permissions>(permissions_json);
  auto created = state_.create_token("Test agent", std::nullopt, permissions);
  EXPECT_TRUE(created) << created.error().display();
  return created ? created->token : std::string();
}

}  // namespace vantorix::test_support
