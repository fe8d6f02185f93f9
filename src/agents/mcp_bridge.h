#pragma once

#include "agents/mcp_outcome.h"
#include "common/json/value.h"
#include "common/result.h"
#include "settings/local_mcp_tokens.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <variant>

// Carries agents' messages from the endpoint's request threads to the library window, where the
// tools run, and the window's answers back.
namespace vantorix::agents {

inline constexpr std::string_view kLocalMcpRequestEvent = "local-mcp-request";

inline constexpr std::string_view kStillStarting = "Vantorix is still starting. Try again in a moment.";
inline constexpr std::string_view kBridgeBusy = "Vantorix is busy";
inline constexpr std::string_view kWindowUnreachable =
    "Vantorix could not reach its library window. Reopen Vantorix and try again.";
inline constexpr std::string_view kNoAnswerInTime = "Vantorix did not answer in time. Try again.";

struct BridgeWaits {
  // For the library window's host to say it listens.
  std::chrono::milliseconds host_ready = std::chrono::seconds(15);
  // For the host's answer to one message.
  std::chrono::milliseconds answer = std::chrono::seconds(120);
};

// The window's answer to one message: a tree, or the JSON text it wrote.
using McpAnswer = std::variant<common::json::Value, WrittenReply>;

// Sends the event "local-mcp-request" with its payload to the window "main".
using LibraryWindowSender = std::function<common::Result<void>(const common::json::Value& payload)>;

// One per process. Answers are matched to requests by id only, so the window may answer in any
// order. Thread-safe: request threads wait in forward() at once, each on its own slot; the
// pending-replies lock is held only to enter, take out or remove one entry.
class McpBridge {
 public:
  McpBridge(LibraryWindowSender send, BridgeWaits waits);

  // Emits the message with the token's permissions and waits for the window's answer.
  McpOutcome forward(const common::json::Value& message, const settings::Permissions& permissions);

  // The window's host listens; stays so for the whole run.
  void set_host_ready();
  // Hands an answer (none: no reply) to the request waiting with that id; an id that waits no
  // more, or never did, changes nothing.
  void respond(std::uint64_t request_id, std::optional<McpAnswer> response);
  void remove_pending_reply(std::uint64_t request_id);

  // Ends every wait at once, for the end of the process: the waiting requests fail as unanswered.
  void shut_down();

 private:
  using Slot = std::promise<std::optional<McpAnswer>>;

  // False when shut down or the host stayed silent for the whole wait.
  bool wait_for_host();

  const LibraryWindowSender send_;
  const BridgeWaits waits_;
  std::atomic<std::uint64_t> next_request_id_ = 1;

  std::mutex host_mutex_;  // guards the two flags below for the condition
  std::condition_variable host_changed_;
  bool is_host_ready_ = false;
  bool is_shut_down_ = false;

  std::mutex pending_mutex_;  // guards the two below; never held while waiting or emitting
  std::map<std::uint64_t, Slot> pending_;
  bool is_ending_ = false;
};

}  // namespace vantorix::agents
