#pragma once

#include "agents/local_mcp_state.h"
#include "common/json/value.h"
#include "support/temporary_folder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::test_support {

using agents::BridgeWaits;
using agents::EndpointLimits;
using agents::LocalMcpState;
using agents::McpBridge;

// A port nothing listens on right now (the system's pick for a socket that is closed again).
std::uint16_t free_port();

// The library window as the tests play it: it keeps every "local-mcp-request" payload and, unless
// told to stay silent, answers at once like a small dispatcher: ping with an empty result,
// tools/list with `offered_tools`, tools/call with the call's params, and nothing for a message
// without an id.
class PlayedLibraryWindow {
 public:
  // What the window answers to a payload: none to stay silent (the test answers later, or never).
  using Policy = std::function<std::optional<std::optional<common::json::Value>>(const common::json::Value& payload)>;

  void receive(const common::json::Value& payload, McpBridge& bridge);
  // The payloads received so far, once there are at least `count` (none when 30 s passed first).
  std::optional<std::vector<common::json::Value>> wait_for(std::size_t count);
  std::vector<common::json::Value> received();
  void set_policy(Policy policy);

  std::vector<std::string> offered_tools = {"list_videos", "apply_edits", "get_video", "not_in_the_table"};

  // The answer the window gives by default.
  std::optional<common::json::Value> dispatch(const common::json::Value& message) const;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<common::json::Value> received_;
  Policy policy_;
};

// A local MCP state over a fresh data folder whose bridge reaches a played library window.
class LocalMcpFixture {
 public:
  explicit LocalMcpFixture(BridgeWaits waits = {std::chrono::seconds(5), std::chrono::seconds(10)},
                           EndpointLimits limits = {});

  LocalMcpState& state() { return state_; }
  PlayedLibraryWindow& window() { return window_; }
  const std::filesystem::path& data_folder() const { return folder_.path(); }
  // The host of the window says it listens (without it every request waits for it).
  void host_ready() { state_.bridge().set_host_ready(); }

  // Switches the server on at a free port and gives that port.
  std::uint16_t enable();
  // A new token's text for the permissions' JSON object (every area "edit" when empty).
  std::string create_token(const std::string& permissions_json = "");

 private:
  TemporaryFolder folder_;
  PlayedLibraryWindow window_;
  // The state's sender reaches its bridge through this, set once the state exists.
  LocalMcpState* self_ = nullptr;
  LocalMcpState state_;
};

}  // namespace vantorix::test_support
